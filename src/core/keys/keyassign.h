#pragma once

#include "keys/keytable.h"
#include "macro/macro.h"
#include "model/keyboard.h"
#include "model/profile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the key assignment editor that need no widget: what each panel choice stores in
// a key's record, how a choice reaches the profile's layers, which layer tabs a profile offers,
// and how key strokes are composed on the picker or typed on the real keyboard.
namespace KeyAssign {

// Layers are numbered 1..4 (default, Fn1, Fn2, Fn1+Fn2); the editor names them "tab1".."tab4".
QString layerName(int layer);
// 0 for a name that is not a layer.
int layerNumber(const QString &name);

// Left and right Windows, Shift, Ctrl and Alt.
bool isModifier(int vkCode);

// Which of the three Fn layer tabs a profile offers; the default layer is always there.
struct LayerTabs
{
    bool fn1 = false;
    bool fn2 = false;
    bool fn1fn2 = false;
};
LayerTabs layerTabs(const Profile &profile);

// The record with the function set and the key's own index kept.
Keyboard withFunction(const Keyboard &key, int mode, int module, const QString &value, int repeat);

// What each panel choice stores.
Keyboard keySetChoice(const Keyboard &key, int group, int code);
Keyboard strokeChoice(const Keyboard &key, int module, const QString &value);
Keyboard macroChoice(const Keyboard &key, int macroIndex, int playMode, int count);
Keyboard mediaChoice(const Keyboard &key, int code);
Keyboard mouseChoice(const Keyboard &key, int code);
Keyboard profileChoice(const Keyboard &key, int slot);
Keyboard fnChoice(const Keyboard &key, int code);
Keyboard lightChoice(const Keyboard &key, int code);
Keyboard winLockChoice(const Keyboard &key, const QStringList &flags);
Keyboard tapChoice(const Keyboard &key);
// Mode, module, value and repeat of a copied record on another key.
Keyboard pasted(const Keyboard &key, const Keyboard &clipboard);
// Whether a copied record may be pasted on a key of the layer: there must be a copy, and an Fn
// key goes on the default layer only.
bool pastable(const Keyboard &clipboard, int layer);

// Stores the record in the layer (replacing the key's record), and recomputes the Fn flags when
// the default layer changed. Fn keys exist only on the default layer, so a mode-7 record is
// always stored there.
void commit(Profile &profile, int layer, const Keyboard &key);
// Removes the key's record from the layer, giving the key back its built-in function. Returns
// whether there was a record.
bool removeKey(Profile &profile, int layer, int index);

// The count field of the macro panel accepts 0..100.
constexpr int maxMacroCount = 100;
// Count of plays as the field holds it; text that is empty or not a number counts as 1.
int macroCount(const QString &text);
// Position of the macro with the given index in the list, or -1.
int macroPosition(const QList<Macro> &macros, int macroIndex);

// The four win-lock flags of a stored value, or an empty list when the value has fewer than
// four parts (the boxes are then cleared).
QStringList winLockFlags(const QString &value);

// A composed key stroke: the text the key-stroke field shows, the stored value and the module.
struct Stroke
{
    QString text;
    QString value;
    int module = 0;
};

// The stroke of keys clicked on the picker, in order.
Stroke pickedStroke(const QList<ZeltKey> &keys);
// The key-stroke field's text for a stored mode-2 value.
QString strokeText(const QString &value, int module);

// The picker's selection rules: modifiers gather until a plain key or a released modifier ends
// the stroke, and a third modifier ends it too. click() returns the keys to commit when the
// stroke ends; the caller then releases every picker button.
class StrokePicker
{
public:
    std::optional<QList<ZeltKey>> click(const ZeltKey &key, bool checked);
    QList<ZeltKey> selection() const { return m_selection; }
    void clear() { m_selection.clear(); }

private:
    QList<ZeltKey> m_selection;
};

// Typing a stroke on the real keyboard: modifiers gather, a plain key after a plain key starts
// over, at most three keys, and the first release commits.
class StrokeTyping
{
public:
    // Returns whether the key was taken.
    bool keyDown(const KeyCode &key);
    // The value to commit, or nothing when no key is waiting; empties the list.
    std::optional<QString> keyUp();
    QList<KeyCode> keys() const { return m_keys; }
    QString text() const;
    void clear();

private:
    QList<KeyCode> m_keys;
    bool m_lastWasModifier = false;
};

constexpr int maxStrokeKeys = 3;

} // namespace KeyAssign
