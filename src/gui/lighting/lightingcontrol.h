#pragma once

#include "designlayout.h"
#include "lightanimationview.h"
#include "lightingsummary.h"
#include "modeparameters.h"
#include "device/hidtransport.h"
#include "device/previewthread.h"
#include "lighting/lightingrules.h"
#include "lighting/ribbonpresets.h"
#include "model/lightitem.h"
#include "model/lightsetting.h"
#include "model/matching.h"
#include "model/profile.h"
#include "model/ribitem.h"
#include "ribbonwindow.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class DeviceControl;
class DeviceView;
class LightModeTitle;
class QAbstractButton;
class QLabel;
class QToolButton;
class QSettings;

namespace Ui {
class LightingControl;
}

// The lighting part of the profile editor. It lists the five lighting presets of the shown
// profile (LightingSummary) and edits one preset at a time: its key-area and light-strip settings are copied, the
// user picks mode, direction, width, colours and centre, and OK writes both copies back into the
// profile, which is handed on with updateProfile. The effect overlay lies over the keyboard
// picture, whose caps the custom modes colour; Preview shows the preset on the keyboard.
class LightingControl : public QWidget
{
    Q_OBJECT

public:
    using Area = LightingRules::Area;

    explicit LightingControl(QWidget *parent = nullptr);
    ~LightingControl() override;

    void setScale(double scale);
    // Captions of the mode lists, buttons and rows in the language of the file.
    void setLanguage(QSettings *languageText);

    // Keeps a copy of the profile and rebuilds the summary rows; an open editor is closed
    // without writing.
    void setProfile(const Profile &profile, const Matching &matching);
    Profile profile() const { return m_profile; }

    // The keyboard picture: the overlay is laid over it and the custom modes colour its caps.
    void setDeviceView(DeviceView *view);
    // Plugs this part into the key editor: it becomes the lighting page, receives the profiles
    // the key editor shows and hands its changes back through the key editor.
    void attach(DeviceControl *control);

    bool isEditing() const { return m_editing; }
    Area area() const { return m_area; }
    bool customMode() const { return m_custom; }
    LightSetting keyAreaCopy() const { return m_key; }
    LightSetting stripCopy() const { return m_strip; }
    QList<LightModeTitle *> rows() const { return m_summary->rows(); }
    RibbonWindow *overlay() const { return m_overlay; }
    bool previewRunning() const;
    // Copy and Paste in the custom modes carry a colour: the colour of the selected cap, and
    // applying one as the palette would.
    QColor clipboardColor() const;
    void pasteColor(const QColor &color);
    // The name of the change the last updateProfile carried, for the Edit menu's Undo.
    QString stepName() const { return m_stepName; }
    // The lighting page was left: an open editor ends as Cancel does, its overlay and centre
    // pick with it.
    void leavePage();
    // The preset playing on the keyboard picture: the one being edited, otherwise the one last
    // opened (at first the first preset that is switched on).
    LightAnimationView *animation() const { return m_animation; }
    int playedPreset() const;

signals:
    void updateProfile(Profile profile);
    // The custom mode (colouring caps) was switched on or off.
    void customModeChanged(bool active);
    // What the user must know about the preview: no keyboard, or a stream that broke off.
    void deviceMessage(const QString &text);

public slots:
    void editButtonClicked(int index);
    void checkButtonClicked(int index, int state);
    // Lays the overlay over the keyboard picture again, after the page was resized.
    void refreshRibWin();
    void previewFinish();

    void on_btnLightUp_clicked();
    void on_btnLightDown_clicked();
    void on_boxLight1_activated(int index);
    void on_boxLight2_activated(int index);
    void on_diUp1_clicked();
    void on_diDown1_clicked();
    void on_diLeft1_clicked();
    void on_diRight1_clicked();
    void on_diKuo1_clicked();
    void on_diJu1_clicked();
    void on_diShun1_clicked();
    void on_diNi1_clicked();
    void on_diShun2_clicked();
    void on_diNi2_clicked();
    void on_hxMode1_clicked();
    void on_hxMode2_clicked();
    void on_hxColor1_clicked();
    void on_hxColor2_clicked();
    void on_widthSlider_valueChanged(int value);
    void on_checkBox_clicked(bool checked);
    void on_btnCenter_toggled(bool checked);
    void on_ribWidget_listChanged(QList<RibItem> list);
    void on_ribbon1_clicked();
    void on_ribbon2_clicked();
    void on_ribbon3_clicked();
    void on_palette_colorValue(QColor color);
    void on_palette_colorClear();
    void on_btnPreview_clicked();
    void on_btnApply_clicked();
    void on_btnCancel_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildRows();
    void showSummary();
    void endEditing();
    void hideParameters();
    void leaveCustom();
    void applyKeyMode(int mode);
    void applyStripMode(int mode);
    void showWidth(const LightingRules::ModeControls &controls, LightSetting &setting);
    void enterCustom(const LightSetting &setting);
    void directionClicked(LightingRules::DirectionButton button);
    void presetClicked(int preset);
    void setStripParametersVisible(bool visible);
    void redrawOverlay();
    void applyTexts();
    LightSetting &edited();
    QString text(const char *key, const QString &fallback = QString()) const;

    void emitUpdate(const char *stepKey, const QString &fallback);
    // Gives the animated picture the preset as it stands now; called after every change.
    void showPlayedPreset();
    // The playing picture lies over the effect overlay, which comes back on top while paused or
    // while the centre is picked.
    void stackPicture();
    void createAnimationControls();
    // The play / pause button's look and the note, in the current language.
    void showPlayState();

    Ui::LightingControl *ui;
    std::unique_ptr<ModeParameters> m_parameters;
    QString m_stepName;
    DesignLayout m_layout;
    double m_scale = 1.0;
    QSettings *m_languageText = nullptr;
    RibbonPresets m_presets;

    Profile m_profile;
    Matching m_matching;
    LightingSummary *m_summary = nullptr;

    bool m_editing = false;
    LightSetting m_key;
    LightSetting m_strip;
    Area m_area = Area::KeyArea;
    bool m_custom = false;
    bool m_keepGradient = false;

    QPointer<DeviceView> m_deviceView;
    QPointer<RibbonWindow> m_overlay;

    QPointer<PreviewThread> m_preview;

    QPointer<LightAnimationView> m_animation;
    QToolButton *m_btnPlay = nullptr;
    QLabel *m_labAnimation = nullptr;
    int m_lastOpened = -1;
};
