/*
 * Turns the key assignment editor's choices into Keyboard records and stores them in a Profile's
 * four layers. Every panel choice goes through withFunction, which copies the key's record and
 * overwrites only mode, module, value and repeat. commit and removeKey then write the layer map
 * back and refresh the Fn flags when layer 1 changed. Key strokes are built in two ways.
 * StrokePicker gathers clicks on the drawn keyboard into a list, which pickedStroke turns into
 * caption, value and module. StrokeTyping gathers real key presses into a comma-separated code
 * list, and strokeText turns a stored value back into its caption.
 */
#include "keyassign.h"

#include "keys/functioncatalogue.h"

namespace KeyAssign {

namespace {

QString decimal(int number)
{
    return QString::number(number);
}

} // namespace

QString layerName(int layer)
{
    if (layer < 1 || layer > 4)
        return QString();
    return QStringLiteral("tab%1").arg(layer);
}

// Inverse of layerName, found by trying each of the four names: "tab3" gives 3, while "tab5" or
// "Fn1" gives 0.
int layerNumber(const QString &name)
{
    for (int layer = 1; layer <= 4; ++layer) {
        if (name == layerName(layer))
            return layer;
    }
    return 0;
}

// These are the codes that StrokePicker and StrokeTyping let gather ahead of a plain key, instead
// of ending or restarting the stroke.
bool isModifier(int vkCode)
{
    return vkCode == 91 || vkCode == 92 || (vkCode >= 160 && vkCode <= 165);
}

LayerTabs layerTabs(const Profile &profile)
{
    LayerTabs tabs;
    tabs.fn1 = profile.fn1();
    tabs.fn2 = profile.fn2();
    // The combined tab is offered only when the profile has both Fn1 and Fn2.
    tabs.fn1fn2 = profile.fn1() && profile.fn2();
    return tabs;
}

Keyboard withFunction(const Keyboard &key, int mode, int module, const QString &value, int repeat)
{
    // Copies the whole record and overwrites only the four function fields below; every other
    // field is carried over as it was.
    Keyboard result = key;
    result.setMode(mode);
    result.setModule(module);
    result.setValue(value);
    result.setRepeat(repeat);
    return result;
}

Keyboard keySetChoice(const Keyboard &key, int group, int code)
{
    // The group goes in module and the code in value as decimal text: group 2 and code 65 store
    // module 2, value "65" and repeat 1.
    return withFunction(key, FunctionCatalogue::KeyboardKey, group, decimal(code), 1);
}

Keyboard strokeChoice(const Keyboard &key, int module, const QString &value)
{
    return withFunction(key, FunctionCatalogue::KeyStroke, module, value, 1);
}

Keyboard macroChoice(const Keyboard &key, int macroIndex, int playMode, int count)
{
    // Only "play multiple times" has a count; the other play modes ignore it.
    const int repeat = playMode == 1 ? count : 1;
    // The macro is named by its index in value, and the play mode is stored in module. Macro 3
    // with play mode 1 and count 5 stores module 1, value "3" and repeat 5; play mode 0 with count
    // 5 stores repeat 1.
    return withFunction(key, FunctionCatalogue::MacroKey, playMode, decimal(macroIndex), repeat);
}

Keyboard mediaChoice(const Keyboard &key, int code)
{
    return withFunction(
        key, FunctionCatalogue::Multimedia, FunctionCatalogue::MultimediaModule, decimal(code), 1);
}

Keyboard mouseChoice(const Keyboard &key, int code)
{
    return withFunction(
        key, FunctionCatalogue::MouseFunction, FunctionCatalogue::MouseModule, decimal(code), 1);
}

Keyboard profileChoice(const Keyboard &key, int slot)
{
    // Profile and Fn choices carry module 0; only the slot or code goes in value.
    return withFunction(key, FunctionCatalogue::ProfileSwitching, 0, decimal(slot), 1);
}

Keyboard fnChoice(const Keyboard &key, int code)
{
    return withFunction(key, FunctionCatalogue::FnKey, 0, decimal(code), 1);
}

Keyboard lightChoice(const Keyboard &key, int code)
{
    return withFunction(
        key, FunctionCatalogue::LightingControl, FunctionCatalogue::LightingModule, decimal(code), 1);
}

Keyboard winLockChoice(const Keyboard &key, const QStringList &flags)
{
    // The flags are stored as one comma-joined string, so {"1","0","0","1"} becomes "1,0,0,1",
    // which winLockFlags splits back.
    return withFunction(key, FunctionCatalogue::WinLockKey, FunctionCatalogue::WinLockModule,
        flags.join(QLatin1Char(',')), 1);
}

Keyboard tapChoice(const Keyboard &key)
{
    // A tap key always stores value "1" with module 0.
    return withFunction(key, FunctionCatalogue::TapKey, 0, QStringLiteral("1"), 1);
}

Keyboard pasted(const Keyboard &key, const Keyboard &clipboard)
{
    // Only the function comes from the clipboard; the target key keeps its own index, so a copy
    // can land on any key.
    return withFunction(key, clipboard.mode(), clipboard.module(), clipboard.value(), clipboard.repeat());
}

bool pastable(const Keyboard &clipboard, int layer)
{
    // A negative index marks an empty clipboard. An Fn-mode copy is refused on layers 2..4, since
    // commit would move it to layer 1 anyway.
    return clipboard.index() >= 0 && (clipboard.mode() != FunctionCatalogue::FnKey || layer == 1);
}

void commit(Profile &profile, int layer, const Keyboard &key)
{
    // This runs before the range check, so an Fn record given any layer number, even 0, lands on
    // layer 1.
    if (key.mode() == FunctionCatalogue::FnKey)
        layer = 1;
    if (layer < 1 || layer > 4 || key.index() < 0)
        return;
    // The layer is read as a copy, changed and written back whole; insert replaces any earlier
    // record with the same index.
    QMap<int, Keyboard> keys = profile.layer(layer);
    keys.insert(key.index(), key);
    profile.setLayer(layer, keys);
    if (layer == 1)
        profile.updateFnFlags();
}

bool removeKey(Profile &profile, int layer, int index)
{
    QMap<int, Keyboard> keys = profile.layer(layer);
    // remove returns the number of records removed, so 0 means the key had none and the layer is
    // left unwritten.
    if (!keys.remove(index))
        return false;
    profile.setLayer(layer, keys);
    if (layer == 1)
        profile.updateFnFlags();
    return true;
}

int macroCount(const QString &text)
{
    bool ok = false;
    // The text is trimmed and read as decimal: " 7 " gives 7, "150" gives 100, "-3" gives 0 and
    // "abc" gives 1.
    const int count = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return 1;
    return qBound(0, count, maxMacroCount);
}

int macroPosition(const QList<Macro> &macros, int macroIndex)
{
    // Matches the macro's own index, not its list position; the first match wins.
    for (int i = 0; i < macros.size(); ++i) {
        if (macros.at(i).index() == macroIndex)
            return i;
    }
    return -1;
}

QStringList winLockFlags(const QString &value)
{
    // Parts beyond the fourth are ignored, and a part counts as set only when it reads exactly
    // "1": "1, 0,yes,1,1" gives 1,0,0,1.
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() < 4)
        return {};
    QStringList flags;
    for (int i = 0; i < 4; ++i)
        flags.append(parts.at(i).trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    return flags;
}

Stroke pickedStroke(const QList<ZeltKey> &keys)
{
    QStringList names;
    QStringList codes;
    KeyCode last;
    // Captions are joined with " + " and decimal virtual-key codes with commas, both in click
    // order.
    for (const ZeltKey &picked : keys) {
        last = KeyTable::keyForPicker(picked.index, picked.vkCode);
        names.append(last.name);
        codes.append(decimal(picked.vkCode));
    }
    Stroke stroke;
    stroke.text = names.join(QStringLiteral(" + "));
    stroke.value = codes.join(QLatin1Char(','));
    // The row's module is kept only for a single-key stroke whose row has one. A single key of
    // module 3 gives 3, an unknown key (module -1) gives 0, and a modifier plus that key gives 0
    // unless the loop below finds a language key.
    stroke.module = keys.size() == 1 && last.module >= 0 ? last.module : 0;
    // An ISO key shares its code with another key ("#~" with the backslash key); the language
    // group keeps it apart in the caption and the compiled usage, also beside modifiers.
    for (const ZeltKey &picked : keys) {
        const KeyCode key = KeyTable::keyForPicker(picked.index, picked.vkCode);
        if (key.module == FunctionCatalogue::LanguageKeyGroup)
            stroke.module = FunctionCatalogue::LanguageKeyGroup;
    }
    return stroke;
}

QString strokeText(const QString &value, int module)
{
    if (value.isEmpty())
        return QString();
    const QStringList codes = value.split(QLatin1Char(','));
    QStringList names;
    for (const QString &code : codes) {
        // Each part is trimmed and read as decimal; a part that does not parse becomes code 0 and
        // is looked up as such.
        const int vkCode = code.trimmed().toInt();
        // A key picked among the language keys reads as that key ("#~"), not as the backslash
        // key that shares its code.
        if (module == FunctionCatalogue::LanguageKeyGroup
            && KeyTable::languageKeysByVk().contains(vkCode))
            names.append(KeyTable::languageKeysByVk().value(vkCode).name);
        else
            names.append(KeyTable::keyByVk(vkCode).name);
    }
    return names.join(QStringLiteral(" + "));
}

std::optional<QList<ZeltKey>> StrokePicker::click(const ZeltKey &key, bool checked)
{
    // Trace: Ctrl checked, then a plain key, emits [Ctrl, key]. Ctrl, Shift and Alt checked in
    // turn emit all three on the third. Ctrl checked then unchecked emits [Ctrl], because the
    // released modifier itself is not added.
    std::optional<QList<ZeltKey>> emitted;
    if (isModifier(key.vkCode)) {
        if (checked) {
            m_selection.append(key);
        } else {
            emitted = m_selection;
            m_selection.clear();
        }
    } else {
        m_selection.append(key);
        emitted = m_selection;
        m_selection.clear();
    }
    // Only a checked modifier can leave the selection non-empty here, so this check ends a stroke
    // on its third modifier.
    if (m_selection.size() > 2) {
        emitted = m_selection;
        m_selection.clear();
    }
    // Releasing the only held modifier leaves nothing to commit.
    if (emitted && emitted->isEmpty())
        emitted.reset();
    return emitted;
}

bool StrokeTyping::keyDown(const KeyCode &key)
{
    // Keys with a negative code are refused, and so is any key once three are held; a fourth press
    // is dropped until keyUp empties the list.
    if (key.vkCode < 0 || m_keys.size() >= maxStrokeKeys)
        return false;
    if (isModifier(key.vkCode)) {
        m_keys.append(key);
        m_lastWasModifier = true;
        return true;
    }
    // A plain key right after another plain key starts over. A then B leaves [B], Ctrl then A
    // keeps [Ctrl, A], and Ctrl, A, B leaves [B].
    if (!m_lastWasModifier)
        m_keys.clear();
    m_keys.append(key);
    m_lastWasModifier = false;
    return true;
}

std::optional<QString> StrokeTyping::keyUp()
{
    if (m_keys.isEmpty())
        return std::nullopt;
    // Codes are joined as decimal text with commas, the form strokeText reads back. Emptying the
    // list lets the next press start fresh.
    QStringList codes;
    for (const KeyCode &key : qAsConst(m_keys))
        codes.append(decimal(key.vkCode));
    m_keys.clear();
    return codes.join(QLatin1Char(','));
}

QString StrokeTyping::text() const
{
    QStringList names;
    // Shows the captions of the keys held so far, joined with " + ".
    for (const KeyCode &key : m_keys)
        names.append(key.name);
    return names.join(QStringLiteral(" + "));
}

void StrokeTyping::clear()
{
    m_keys.clear();
    // Resets both fields, unlike keyUp, which leaves m_lastWasModifier as it was.
    m_lastWasModifier = false;
}

} // namespace KeyAssign
