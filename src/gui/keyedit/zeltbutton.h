#pragma once

#include <QColor>
#include <QPushButton>

class QLabel;

// One key cap (or one light-strip position) of the keyboard picture: a checkable button that
// shows the key's assignment as a caption or an icon, or its colour while the lighting editor
// colours keys.
class ZeltButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ZeltButton(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    // "key" (assigning functions) or "light" (colouring); any other text leaves the look as it is.
    void setType(const QString &type);
    QString type() const { return m_type; }

    void setCaption(const QString &caption);
    QString caption() const;
    // Shows the icon base name's image ("1" normal, "2" selected) at the given scaled size in
    // place of the caption; an empty name removes the icon.
    void setIcon(const QString &baseName, int width, int height);
    QString iconName() const { return m_iconName; }
    bool hasIcon() const { return m_showIcon; }

    void setLightColor(const QColor &color);
    QColor lightColor() const { return m_lightColor; }

    // A key cap carrying an Fn function; such a cap can be selected only on the default layer.
    void setFnKey(bool fnKey) { m_fnKey = fnKey; }
    bool isFnKey() const { return m_fnKey; }

    // Dimmed caption: the cap shows its own legend because nothing is assigned to it.
    void setLegendLook(bool legend);
    bool hasLegendLook() const { return m_legend; }

    void setScale(double scale);
    // Selected or normal look, independent of how the checked state was reached.
    void setSelectedLook(bool selected);

signals:
    void clicked(int index);

public slots:
    void this_clicked(bool checked);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();
    void fitCaption();
    void showIconImage(bool selected);
    void applyLightBackground();

    int m_index;
    QString m_type;
    QLabel *m_caption;
    QLabel *m_icon;
    QString m_iconName;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    bool m_showIcon = false;
    QColor m_lightColor;
    bool m_fnKey = false;
    bool m_selected = false;
    bool m_legend = false;
    double m_scale = 1.0;
};
