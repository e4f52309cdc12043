/*
 * Lists the functions a key can be given as fixed tables built on first use, and turns a stored
 * Keyboard assignment into the caption and icon name shown on its key cap. functionCaption() and
 * functionIcon() read the assignment's value as a decimal number where the mode needs one, then
 * look it up in the tables for that mode; anything not found gives empty text. Captions come from
 * the language file by key, falling back to the built-in default.
 */
#include "functioncatalogue.h"

#include "keys/keytable.h"
#include "shell/language.h"

#include <QStringList>

namespace FunctionCatalogue {

namespace {

Entry entry(int code, const char *languageKey, const QString &caption)
{
    return Entry {code, QLatin1String(languageKey), caption};
}

FunctionCode function(
    int code, const char *panelKey, const char *captionKey, const QString &caption, const char *icon)
{
    return FunctionCode {
        code, QLatin1String(panelKey), QLatin1String(captionKey), caption, QLatin1String(icon)};
}

// Decimal value of an assignment, or nothing for text that is not a number: a caption must not
// turn a damaged value into code 0 (scroll down).
std::optional<int> decimal(const QString &value)
{
    bool ok = false;
    // Base 10 is fixed, so "010" reads as ten.
    const int number = value.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

const QList<Entry> &categories()
{
    // A function-local static is built once on first call and lives for the program, so callers
    // may keep the returned reference. Each entry's code is its Mode value and the list follows
    // the enum order, so a mode is also its row in the category box.
    static const QList<Entry> list = {
        entry(Blank, "blank2", QStringLiteral("空键")),
        entry(KeyboardKey, "keyboard", QStringLiteral("键盘按键")),
        entry(KeyStroke, "keyStroke", QStringLiteral("键盘记录")),
        entry(MacroKey, "macro2", QStringLiteral("宏命令")),
        entry(Multimedia, "multimedia", QStringLiteral("多媒体")),
        entry(MouseFunction, "mouseFunction", QStringLiteral("鼠标")),
        entry(ProfileSwitching, "profileSwitching", QStringLiteral("切换配置")),
        entry(FnKey, "fnKeys", QStringLiteral("Fn键")),
        entry(LightingControl, "lightingControl", QStringLiteral("灯光控制键")),
        entry(WinLockKey, "winLockKey", QStringLiteral("锁Win键")),
        entry(TapKey, "directionKeySetting", QStringLiteral("TAP键设置")),
    };
    return list;
}

const QList<Entry> &keyGroups()
{
    // The A-Z group has no language key, so entryText() shows its fixed caption in every language.
    static const QList<Entry> list = {
        entry(0, "", QStringLiteral("A-Z")),
        entry(1, "numSymbolKeys", QStringLiteral("数字和符号按键")),
        entry(2, "functionKeys", QStringLiteral("功能键")),
        entry(3, "enhancedKeys", QStringLiteral("附加键")),
        entry(4, "numericKeypad", QStringLiteral("数字键盘")),
        entry(5, "modifiersLockKeys", QStringLiteral("修改或锁定按键")),
        entry(6, "languageKeys", QStringLiteral("语言键")),
    };
    return list;
}

const QList<Entry> &playModes()
{
    static const QList<Entry> list = {
        entry(0, "playOnce", QStringLiteral("播放1次")),
        entry(1, "playMultipleTimes", QStringLiteral("播放多次")),
        entry(2, "toggleContinousPlayback", QStringLiteral("按下循环播放，再次按下停止")),
        entry(3, "playWhileAssignedKeyIsPressed", QStringLiteral("按住循环播放")),
    };
    return list;
}

const QList<Entry> &profileSlots()
{
    // Slot captions are fixed; functionCaption() turns a stored value 0, 1 or 2 into "P1", "P2" or
    // "P3" by position here.
    static const QList<Entry> list = {
        entry(0, "", QStringLiteral("P1")),
        entry(1, "", QStringLiteral("P2")),
        entry(2, "", QStringLiteral("P3")),
    };
    return list;
}

const QList<Entry> &winLockOptions()
{
    static const QList<Entry> list = {
        entry(0, "disableWindowsKey", QStringLiteral("禁用Windows Key键")),
        entry(1, "disableALTTAB", QStringLiteral("禁用ALT + TAB")),
        entry(2, "disableALTF4", QStringLiteral("禁用ALT + F4")),
        entry(3, "disableShiftTAB", QStringLiteral("禁用Shift + TAB")),
    };
    return list;
}

const QList<FunctionCode> &multimediaCodes()
{
    static const QList<FunctionCode> list = {
        function(205, "playPause", "playPause", QStringLiteral("播放/暂停"), "icon_play"),
        function(183, "stop2", "stop2", QStringLiteral("影音停止"), "icon_stop"),
        function(182, "prevTrack", "prevTrack", QStringLiteral("上一曲"), "icon_previous"),
        function(181, "nextTrack", "nextTrack", QStringLiteral("下一曲"), "icon_next"),
        function(233, "volumeUp", "volumeUp", QStringLiteral("音量+"), "icon_volume_up"),
        function(234, "volumeDown", "volumeDown", QStringLiteral("音量-"), "icon_volume_down"),
        function(226, "mute", "mute", QStringLiteral("静音"), "icon_mute"),
    };
    return list;
}

const QList<FunctionCode> &mouseCodes()
{
    // Every code but scroll down is a single bit from 1 to 128; the panel order here differs from
    // the code order.
    static const QList<FunctionCode> list = {
        function(1, "leftClick1", "leftClick2", QStringLiteral("左键"), "icon_mouse_left"),
        function(2, "rightClick1", "rightClick2", QStringLiteral("右键"), "icon_mouse_right"),
        function(4, "scrollClick1", "scrollClick2", QStringLiteral("中键"), "icon_mouse_middle"),
        function(16, "forward", "forward", QStringLiteral("前进"), "icon_mouse_forward"),
        function(8, "backward", "backward", QStringLiteral("后退"), "icon_mouse_backward"),
        function(32, "tiltLeft", "tiltLeft", QStringLiteral("左滚"), "icon_scroll_left"),
        function(64, "tiltRight", "tiltRight", QStringLiteral("右滚"), "icon_scroll_right"),
        function(128, "scrollUp", "scrollUp", QStringLiteral("上滚"), "icon_scroll_up"),
        // Scroll down is code 0, not 256: the record's flag byte tells it from "no code".
        function(0, "scrollDown", "scrollDown", QStringLiteral("下滚"), "icon_scroll_down"),
    };
    return list;
}

const QList<FunctionCode> &lightingCodes()
{
    static const QList<FunctionCode> list = {
        function(3, "brightnessUp", "brightnessUp", QStringLiteral("灯光亮度+"), "icon_light_bright"),
        function(4, "brightnessDown", "brightnessDown", QStringLiteral("灯光亮度-"), "icon_light_dark"),
        function(5, "speedUp", "speedUp", QStringLiteral("灯光速度+"), "icon_light_fast"),
        function(6, "speedDown", "speedDown", QStringLiteral("灯光速度-"), "icon_light_slow"),
        function(2, "modeSwitch", "modeSwitch", QStringLiteral("灯光模式循环"), "icon_light_mode"),
        function(7, "keyBacklitOnOff", "keyBacklitOnOff", QStringLiteral("按键灯开关"), "icon_light_backlit"),
        function(8, "lightEdgeOnOff", "lightEdgeOnOff", QStringLiteral("灯带开关"), "icon_light_edge"),
    };
    return list;
}

const QList<FunctionCode> &codesOf(int mode)
{
    // A shared empty list lets the function return a reference for every mode.
    static const QList<FunctionCode> none;
    switch (mode) {
    case Multimedia: return multimediaCodes();
    case MouseFunction: return mouseCodes();
    case LightingControl: return lightingCodes();
    default: return none;
    }
}

std::optional<FunctionCode> findCode(int mode, int code)
{
    // The first entry with the code wins; a mode with no list searches the empty one and gives
    // nothing.
    for (const FunctionCode &candidate : codesOf(mode)) {
        if (candidate.code == code)
            return candidate;
    }
    return std::nullopt;
}

QString entryText(const Entry &entry)
{
    if (entry.languageKey.isEmpty())
        return entry.defaultCaption;
    // Empty text from langText(), whatever its cause, falls back to the built-in caption.
    const QString text = langText(entry.languageKey);
    return text.isEmpty() ? entry.defaultCaption : text;
}

} // namespace FunctionCatalogue

QString functionCaption(const Keyboard &key, const QList<Macro> &macros)
{
    using namespace FunctionCatalogue;
    // Parsed once for every mode; the key modes below split the value as a comma list instead.
    const std::optional<int> number = decimal(key.value());
    switch (key.mode()) {
    case KeyboardKey:
    case KeyStroke: {
        const QStringList codes = key.value().split(QLatin1Char(','));
        // A single code is captioned with the last argument false; a value such as "29,4" gives
        // one caption per code, each with true, joined with " + ".
        if (codes.size() == 1)
            return KeyTable::keyCaption(codes.first().toInt(), key.module(), false);
        QStringList captions;
        for (const QString &code : codes)
            captions << KeyTable::keyCaption(code.toInt(), key.module(), true);
        return captions.join(QStringLiteral(" + "));
    }
    case MacroKey:
        if (!number)
            return {};
        // The macro is found by its stored index, not its row; a key naming an index no macro has
        // gets empty text.
        for (const Macro &macro : macros) {
            if (macro.index() == *number)
                return macro.name();
        }
        return {};
    case Multimedia:
    case MouseFunction:
    case LightingControl: {
        if (!number)
            return {};
        const std::optional<FunctionCode> code = findCode(key.mode(), *number);
        return code ? langText(code->captionKey) : QString();
    }
    case ProfileSwitching:
        // Negative numbers and numbers past the slot list give empty text rather than reading out
        // of range; value 1 shows "P2".
        if (!number || *number < 0 || *number >= profileSlots().size())
            return {};
        return profileSlots().at(*number).defaultCaption;
    case FnKey:
        // Comparing the optional with an int is false when the value was not a number, so only "1"
        // and "2" give a caption.
        if (number == 1)
            return QStringLiteral("Fn1");
        if (number == 2)
            return QStringLiteral("Fn2");
        return {};
    // Win-lock and TAP captions ignore the value.
    case WinLockKey: return langText(QStringLiteral("winLockKey"));
    case TapKey: return QStringLiteral("TAP");
    default: return {};
    }
}

QString functionIcon(const Keyboard &key)
{
    using namespace FunctionCatalogue;
    const std::optional<int> number = decimal(key.value());
    switch (key.mode()) {
    case KeyboardKey:
        // Only keys of the language group get a picture, and only by number.
        if (key.module() != LanguageKeyGroup || !number)
            return {};
        // 260 and 261 become icon_lang1 and icon_lang2 by subtracting 259; 270 to 274 become
        // icon_intl1 to icon_intl5 by subtracting 269.
        if (*number == 260 || *number == 261)
            return QStringLiteral("icon_lang%1").arg(*number - 259);
        if (*number >= 270 && *number <= 274)
            return QStringLiteral("icon_intl%1").arg(*number - 269);
        return {};
    case KeyStroke: return QStringLiteral("icon_combination");
    case MacroKey: return QStringLiteral("icon_macrokey");
    case WinLockKey: return QStringLiteral("icon_win_lock");
    case Multimedia:
    case MouseFunction:
    case LightingControl: {
        if (!number)
            return {};
        // Same lookup as functionCaption(), returning the icon base name instead of the caption
        // text.
        const std::optional<FunctionCode> code = findCode(key.mode(), *number);
        return code ? code->icon : QString();
    }
    default: return {};
    }
}
