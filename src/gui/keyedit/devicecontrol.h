#pragma once

#include "keyclipboard.h"
#include "keys/keyassign.h"
#include "layertabs.h"
#include "keys/keytable.h"
#include "macro/macro.h"
#include "model/keyboard.h"
#include "model/lightsetting.h"
#include "model/matching.h"
#include "model/profile.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QWidget>

#include <memory>

class DeviceView;
class KeyboardView;
class KeyFunctionPanels;
class QSettings;
class QStackedWidget;

// The editor of the current profile on the edit page: the keyboard picture with the layer tabs
// and, below it, either the function panels (KeyFunctionPanels) that assign a function to the
// selected key or the lighting editor, which plugs in as a composed part (setLightingPart). Both
// parts work on the one profile copy held here and hand the whole profile back through
// updateProfile; the rules of what a choice stores are KeyAssign's.
class DeviceControl : public QWidget
{
    Q_OBJECT

public:
    enum class Page { Keys, Lighting };

    explicit DeviceControl(QWidget *parent = nullptr);

    void setScale(double scale);
    void setLanguage(QSettings *languageText, const QString &language);

    // Shows a profile: the default layer, no key selected, the key page unless the lighting page
    // is shown.
    void setProfile(const Profile &profile, const Matching &matching);
    Profile profile() const { return m_profile; }
    // The shown profile was renamed on the profile page; nothing else of it changes.
    void setProfileName(const QString &name) { m_profile.setName(name); }
    Matching matching() const { return m_matching; }

    // The lighting editor's place: the widget becomes the lighting page. It receives each shown
    // profile through profileShown and hands changes back with setLights.
    void setLightingPart(QWidget *part);
    QWidget *lightingPart() const { return m_lightingPart; }
    void showPage(Page page);
    Page page() const { return m_page; }

    // Reads the macro store again (after the macro page may have changed it); used where no
    // macro editor is open (the main window hands over its editor's table with setMacros).
    void reloadMacros();
    // The macros keys can play. A store that could not be read is said so in the macro box
    // (unreadable: why), which then offers nothing to choose instead of looking empty.
    void setMacros(const QList<Macro> &macros, const QString &unreadable = QString());
    QList<Macro> macros() const { return m_macros; }

    DeviceView *deviceView() const { return m_deviceView; }
    KeyboardView *keyboardView() const;
    QString currentLayer() const { return m_layerName; }
    Keyboard currentKey() const { return m_currentKey; }
    bool keySelected() const { return m_keySelected; }

    // The lighting editor tells whether its custom mode is active and which area it colours;
    // Copy and Paste then carry a colour instead of a function.
    void setCustomLighting(bool active);
    bool customLighting() const { return m_customLighting; }

    // Edit page's Copy and Paste.
    void copyKey();
    void pasteKey();

    // The name of the change the last updateProfile carried, for the Edit menu's Undo.
    QString stepName() const { return m_stepName; }

    // Keys typed on the real keyboard while the key-stroke field records.
    void typedKeyDown(const KeyCode &key);
    void typedKeyUp();

signals:
    void updateProfile(Profile profile);
    void keyCheckState(bool checked);
    void recordStart(QString type);
    void recordStop();
    // For the lighting part: a profile (and model) is now shown.
    void profileShown(Profile profile, Matching matching);
    // The key page or the lighting page came to the front; leaving the lighting page puts the
    // keyboard picture back to assigning functions.
    void pageShown(DeviceControl::Page page);

public slots:
    // The lighting part's changes: the lights replace the copy's and the profile is handed on.
    void setLights(const QList<LightSetting> &lights, const QString &stepName = QString());

    void on_widget_button_checked(Keyboard key, QColor color);
    void on_widget_button_unchecked();
    void on_boxType_activated(int index);
    void on_keyboardView_keyClicked(QList<ZeltKey> vkList);
    void on_btnTab1_clicked();
    void on_btnTab2_clicked();
    void on_btnTab3_clicked();
    void on_btnTab4_clicked();
    void on_keySetView_radio_checked(int keyCode);
    void on_mediaView_radio_checked(int keyCode);
    void on_mouseView_radio_checked(int keyCode);
    void on_fnView_radio_checked(int keyCode);
    void on_lightView_radio_checked(int keyCode);
    void on_winlockView_checkbox_checked(QStringList values);
    void on_boxKeyset_activated(int index);
    void on_boxMacro_activated(int index);
    void on_boxMacroType_activated(int index);
    void on_macroEdit_editingFinished();
    void on_boxProfile_activated(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void applyTexts();
    void commitKey(const Keyboard &key);
    void emitUpdate(const QString &stepName);
    QString text(const char *key, const QString &fallback) const;
    void showLayerTab(int layer);
    void updateLayerTabs();
    void fillMacroBox();
    int macroPositionOf(const Keyboard &key) const;
    int currentLayerNumber() const;
    QString selectionCaption() const;
    void showSelection();

    double m_scale = 1.0;
    QSettings *m_languageText = nullptr;
    QString m_language = QStringLiteral("zh");

    Profile m_profile;
    Matching m_matching;
    QString m_layerName = QStringLiteral("tab1");
    Keyboard m_currentKey;
    QColor m_currentColor;
    bool m_keySelected = false;
    QList<Macro> m_macros;
    QString m_macrosUnreadable;
    KeyAssign::StrokeTyping m_typing;
    KeyClipboard m_clipboard;
    bool m_pasting = false;
    QString m_stepName;
    bool m_customLighting = false;
    Page m_page = Page::Keys;

    DeviceView *m_deviceView = nullptr;
    std::unique_ptr<LayerTabs> m_tabs;
    QStackedWidget *m_pages = nullptr;
    KeyFunctionPanels *m_panels = nullptr;
    QWidget *m_lightingPart = nullptr;
};
