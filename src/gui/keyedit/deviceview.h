#pragma once

#include "macro/macro.h"
#include "model/keyboard.h"
#include "model/lightitem.h"
#include "model/matching.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QSet>
#include <QWidget>

#include <optional>

class ZeltButton;

// The picture of the project's keyboard model with one clickable cap per key. While functions
// are assigned ("key" type) at most one cap is selected and the selection is reported to the
// function panel. The lighting editor switches it to colouring ("light" type): then several caps
// (or light-strip positions) can be selected, also with a right-button rubber band, and the
// brush colours or erases them.
class DeviceView : public QWidget
{
    Q_OBJECT

public:
    // What the lighting editor colours: the key caps or the light-strip positions.
    enum class LightTarget { Keys, Strip };

    explicit DeviceView(QWidget *parent = nullptr);

    void setScale(double scale);
    double scale() const { return m_scale; }
    // Macros name the caption of macro keys.
    void setMacros(const QList<Macro> &macros);

    // Builds one cap per key of the model and shows the layer's assignments; the selection is
    // lost.
    void showLayer(const QMap<int, Keyboard> &keys, const Matching &matching);
    // Stores the layer and refreshes one cap.
    void updateKey(const QMap<int, Keyboard> &keys, int index);
    // Fn caps can be selected only on "tab1". On the other layers the Fn keys of the default
    // layer are shown with their caption and cannot be selected.
    void setLayerName(const QString &name);
    void setDefaultLayer(const QMap<int, Keyboard> &keys);
    QString layerName() const { return m_layerName; }
    Matching matching() const { return m_matching; }
    QMap<int, Keyboard> layer() const { return m_keys; }

    // The caps of the keys, in layout order, and those of the light-strip positions.
    QList<ZeltButton *> buttons() const { return m_buttons; }
    QList<ZeltButton *> stripButtons() const { return m_stripButtons; }
    ZeltButton *button(int keyIndex) const;
    // What the model's key cap prints, from its device file; empty for a key it does not have.
    QString keyLegend(int keyIndex) const;
    // Index of the selected key cap, or -1.
    int selectedIndex() const;
    // Unselects every cap of the shown type.
    void clearSelection();

    // "key" or "light".
    QString type() const { return m_type; }
    void setRubberBandEnabled(bool enabled);
    bool rubberBandEnabled() const { return m_rubberBand; }

    // Lighting editor: colour the caps (or strip positions) with the given per-key colours.
    void setLightMode(LightTarget target, const QList<LightItem> &items);
    // Back to assigning functions.
    void setKeyMode();
    bool inLightMode() const { return m_type == QLatin1String("light"); }
    LightTarget lightTarget() const { return m_target; }
    // Colours the caps selected since the previous colour was chosen (or, choosing again without
    // a click between, the caps that colour went to) and every cap selected afterwards. Caps
    // painted before that keep their colour even while they are still selected.
    void setBrushColor(const QColor &color);
    // As setBrushColor, erasing.
    void setErasing();
    QList<LightItem> lightItems() const;
    // The selected caps of the light target, and the colour of the last one clicked (invalid
    // when it has none).
    QList<int> selectedLightIndexes() const;
    QColor currentLightColor() const { return m_currentLightColor; }

    // Rubber-band state, for the lighting editor's tests: 0 idle, 1 dragging, 2 finishing.
    int rubberBandState() const { return m_bandState; }

signals:
    void button_checked(Keyboard key, QColor color);
    void button_unchecked();
    void listChanged(QList<LightItem> items);
    // The number of selected caps while colouring.
    void lightSelectionChanged(int count);

public slots:
    void button_clicked(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void clearButtons();
    void refreshCap(ZeltButton *button);
    void lightButtonClicked(ZeltButton *button);
    QList<ZeltButton *> lightButtons() const;
    void applyBrush(ZeltButton *button);
    void brushChosen(const std::optional<QColor> &brush);
    void capSelected(ZeltButton *cap, bool selected);
    void emitLightList();
    void showLightColors();
    QRect scaled(const QRect &rect) const;

    Matching m_matching;
    QMap<int, Keyboard> m_keys;
    QMap<int, Keyboard> m_defaultKeys;
    QList<Macro> m_macros;
    QList<ZeltButton *> m_buttons;
    QList<ZeltButton *> m_stripButtons;
    QString m_layerName = QStringLiteral("tab1");
    QString m_type = QStringLiteral("key");
    double m_scale = 1.0;

    LightTarget m_target = LightTarget::Keys;
    QMap<int, QColor> m_lightColors;
    std::optional<QColor> m_brush; // an invalid colour erases
    QColor m_currentLightColor;
    // The caps the chosen brush applies to; a choice closes the batch and the next selection
    // starts a new one.
    QSet<int> m_batch;
    bool m_batchClosed = false;

    bool m_rubberBand = false;
    int m_bandState = 0;
    QPoint m_bandStart;
    QPoint m_bandEnd;
    bool m_bandMoved = false;
};
