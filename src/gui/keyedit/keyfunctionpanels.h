#pragma once

#include "macro/macro.h"
#include "model/keyboard.h"

#include <QList>
#include <QWidget>

class FnView;
class KeyboardView;
class KeySetView;
class LightView;
class MediaView;
class MouseView;
class QComboBox;
class QLabel;
class QLineEdit;
class WinlockView;

// The key page below the keyboard picture: the hint, the line naming the selected key, the
// function-type box and the one panel that fits the chosen type. It shows a key's function and
// lets its children's signals carry the user's choice; which record a choice makes, and when it
// is stored, is the key editor's business.
class KeyFunctionPanels : public QWidget
{
    Q_OBJECT

public:
    explicit KeyFunctionPanels(QWidget *parent = nullptr);

    void setScale(double scale);
    void setLanguage(const QString &language);
    // The captions that depend on the language file; the catalogue boxes fill themselves.
    void applyTexts(const QString &hint, const QString &countRange, const QString &strokeTip);

    // The macros a key can play, the one at selected chosen. A store that could not be read
    // (unreadable: why) is said so in the box, which then offers nothing to choose.
    void showMacros(const QList<Macro> &macros, const QString &unreadable, int selected);

    // No key selected: only the hint.
    void showNoKey();
    // A key is selected: its caption and the type box at the given type (the first type when
    // the box has no such row). Returns the type shown.
    int showKey(const QString &caption, int type);
    void setSelectionText(const QString &caption);
    void setType(int type);

    void hidePanels();
    // Forgets every panel's choice, so that a panel shown next starts from the key alone.
    void clearChoices();
    // Shows the panel of a function type, preset from the key where the key has that type.
    // macroPosition is the row of the key's macro in the macro box, -1 for none.
    void showPanel(int type, const Keyboard &key, const QString &layerName, int macroPosition);

    int keyGroup() const;
    void showKeyGroup(int group, int code);
    int macroPosition() const;
    int playMode() const;
    QString macroCountText() const;
    void setCountVisible(bool visible);
    QLineEdit *strokeField() const { return m_editComb; }
    void setStrokeText(const QString &text);
    KeyboardView *keyboardView() const { return m_keyboardView; }

private:
    QList<QWidget *> panels() const;

    bool m_macrosReadable = true;

    QLabel *m_hint = nullptr;
    QLabel *m_selection = nullptr;
    QComboBox *m_boxType = nullptr;
    QComboBox *m_boxKeyset = nullptr;
    KeySetView *m_keySetView = nullptr;
    QLineEdit *m_editComb = nullptr;
    QLabel *m_editTip = nullptr;
    KeyboardView *m_keyboardView = nullptr;
    QComboBox *m_boxMacro = nullptr;
    QComboBox *m_boxMacroType = nullptr;
    QLineEdit *m_macroEdit = nullptr;
    MediaView *m_mediaView = nullptr;
    MouseView *m_mouseView = nullptr;
    QComboBox *m_boxProfile = nullptr;
    FnView *m_fnView = nullptr;
    LightView *m_lightView = nullptr;
    WinlockView *m_winlockView = nullptr;
};
