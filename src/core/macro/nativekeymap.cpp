#include "nativekeymap.h"

#include <algorithm>
#include <iterator>

namespace NativeKeyMap {

namespace {

// XKB keycodes are the evdev codes shifted by the X protocol's minimum keycode.
constexpr int xkbOffset = 8;

struct Entry
{
    int evdev;
    int vk;
};

// Linux evdev codes (linux/input-event-codes.h) of a PC keyboard, ascending, with the
// virtual-key code Windows reports for the same physical key on a US or ISO layout.
constexpr Entry evdevEntries[] = {
    {1, 27}, // Esc
    {2, 49}, {3, 50}, {4, 51}, {5, 52}, {6, 53}, {7, 54}, {8, 55}, {9, 56}, {10, 57}, {11, 48},
    {12, 189}, // - _
    {13, 187}, // = +
    {14, 8}, // Backspace
    {15, 9}, // Tab
    {16, 81}, {17, 87}, {18, 69}, {19, 82}, {20, 84}, {21, 89}, {22, 85}, {23, 73}, {24, 79}, {25, 80},
    {26, 219}, // [ {
    {27, 221}, // ] }
    {28, 13}, // Enter
    {29, 162}, // Left Ctrl
    {30, 65}, {31, 83}, {32, 68}, {33, 70}, {34, 71}, {35, 72}, {36, 74}, {37, 75}, {38, 76},
    {39, 186}, // ; :
    {40, 222}, // ' "
    {41, 192}, // ` ~
    {42, 160}, // Left Shift
    {43, 220}, // \ | on ANSI boards, # ~ beside Enter on ISO boards: both report 220
    {44, 90}, {45, 88}, {46, 67}, {47, 86}, {48, 66}, {49, 78}, {50, 77}, {51, 188}, // , <
    {52, 190}, // . >
    {53, 191}, // / ?
    {54, 161}, // Right Shift
    {55, 106}, // Keypad *
    {56, 164}, // Left Alt
    {57, 32}, // Space
    {58, 20}, // Caps Lock
    {59, 112}, {60, 113}, {61, 114}, {62, 115}, {63, 116}, {64, 117}, {65, 118}, {66, 119}, {67, 120},
    {68, 121}, // F1..F10
    {69, 144}, // Num Lock
    {70, 145}, // Scroll Lock
    {71, 103}, {72, 104}, {73, 105}, // Keypad 7 8 9
    {74, 109}, // Keypad -
    {75, 100}, {76, 101}, {77, 102}, // Keypad 4 5 6
    {78, 107}, // Keypad +
    {79, 97}, {80, 98}, {81, 99}, // Keypad 1 2 3
    {82, 96}, // Keypad 0
    {83, 110}, // Keypad .
    {85, 264}, // Zenkaku/Hankaku: Lang5
    {86, 226}, // ISO \ | beside Left Shift
    {87, 122}, {88, 123}, // F11 F12
    {89, 270}, // Ro: Intl'1
    {90, 262}, // Katakana: Lang3
    {91, 263}, // Hiragana: Lang4
    {92, 273}, // Henkan: Intl'4
    {93, 271}, // Katakana/Hiragana: Intl'2
    {94, 274}, // Muhenkan: Intl'5
    {95, 275}, // Keypad JP comma: Intl'6
    {96, 108}, // Keypad Enter
    {97, 163}, // Right Ctrl
    {98, 111}, // Keypad /
    {99, 44}, // Print Screen
    {100, 165}, // Right Alt
    {102, 36}, // Home
    {103, 38}, // Up
    {104, 33}, // Page Up
    {105, 37}, // Left
    {106, 39}, // Right
    {107, 35}, // End
    {108, 40}, // Down
    {109, 34}, // Page Down
    {110, 45}, // Insert
    {111, 46}, // Delete
    {113, 173}, // Mute
    {114, 174}, // Volume Down
    {115, 175}, // Volume Up
    {119, 19}, // Pause
    {121, 194}, // Keypad , (Brazilian keypad .)
    {122, 260}, // Hangul: Lang1
    {123, 261}, // Hanja: Lang2
    {124, 272}, // Yen: Intl'3
    {125, 91}, // Left Win
    {126, 92}, // Right Win
    {127, 93}, // Application (menu)
    {163, 176}, // Next Track
    {164, 179}, // Play/Pause
    {165, 177}, // Previous Track
    {166, 178}, // Stop
    {183, 124}, {184, 125}, {185, 126}, {186, 127}, {187, 128}, {188, 129}, {189, 130}, {190, 131},
    {191, 132}, {192, 133}, {193, 134}, {194, 135}, // F13..F24
};

struct QtEntry
{
    int key;
    int vk;
};

// Keys whose code does not depend on the keypad modifier. Shifted symbols name the key that
// carries them on a US layout.
constexpr QtEntry qtEntries[] = {
    {Qt::Key_Escape, 27},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Backspace, 8},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 108},
    {Qt::Key_Pause, 19},
    {Qt::Key_Print, 44},
    {Qt::Key_SysReq, 44},
    {Qt::Key_Shift, 160},
    {Qt::Key_Control, 162},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Alt, 164},
    {Qt::Key_AltGr, 165},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Menu, 93},
    {Qt::Key_Space, 32},
    {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_ParenRight, 48},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Equal, 187},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Greater, 190},
    {Qt::Key_Question, 191},
    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},
    {Qt::Key_VolumeUp, 175},
    {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177},
    {Qt::Key_MediaStop, 178},
    {Qt::Key_MediaPlay, 179},
    {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_Hangul, 260},
    {Qt::Key_Hangul_Hanja, 261},
    {Qt::Key_Katakana, 262},
    {Qt::Key_Hiragana, 263},
    {Qt::Key_Zenkaku_Hankaku, 264},
    {Qt::Key_Hiragana_Katakana, 271},
    {Qt::Key_yen, 272},
    {Qt::Key_Henkan, 273},
    {Qt::Key_Muhenkan, 274},
};

// Keys that read differently on the keypad: main-block code, keypad code.
struct QtKeypadEntry
{
    int key;
    int mainVk;
    int keypadVk;
};

constexpr QtKeypadEntry qtKeypadEntries[] = {
    {Qt::Key_Asterisk, 56, 106},
    {Qt::Key_Plus, 187, 107},
    {Qt::Key_Minus, 189, 109},
    {Qt::Key_Period, 190, 110},
    {Qt::Key_Slash, 191, 111},
    // With Num Lock off the keypad sends the navigation keys; the physical key is still the
    // keypad's.
    {Qt::Key_Insert, 45, 96},
    {Qt::Key_End, 35, 97},
    {Qt::Key_Down, 40, 98},
    {Qt::Key_PageDown, 34, 99},
    {Qt::Key_Left, 37, 100},
    {Qt::Key_Clear, 12, 101},
    {Qt::Key_Right, 39, 102},
    {Qt::Key_Home, 36, 103},
    {Qt::Key_Up, 38, 104},
    {Qt::Key_PageUp, 33, 105},
    {Qt::Key_Delete, 46, 110},
};

} // namespace

int vkFromEvdev(int evdevCode)
{
    const auto found = std::lower_bound(std::begin(evdevEntries), std::end(evdevEntries), evdevCode,
        [](const Entry &entry, int code) { return entry.evdev < code; });
    if (found == std::end(evdevEntries) || found->evdev != evdevCode)
        return -1;
    return found->vk;
}

int vkFromXkbKeycode(quint32 keycode)
{
    if (keycode <= quint32(xkbOffset))
        return -1;
    return vkFromEvdev(int(keycode) - xkbOffset);
}

int vkFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // Qt and Windows share the ASCII capitals
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 96 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    for (const QtKeypadEntry &entry : qtKeypadEntries) {
        if (entry.key == qtKey)
            return keypad ? entry.keypadVk : entry.mainVk;
    }
    for (const QtEntry &entry : qtEntries) {
        if (entry.key == qtKey)
            return entry.vk;
    }
    return -1;
}

int virtualKey(quint32 nativeScanCode, int qtKey, Qt::KeyboardModifiers modifiers)
{
    const int vk = vkFromXkbKeycode(nativeScanCode);
    return vk >= 0 ? vk : vkFromQtKey(qtKey, modifiers);
}

QVector<QPair<int, int>> evdevTable()
{
    QVector<QPair<int, int>> table;
    table.reserve(int(std::size(evdevEntries)));
    for (const Entry &entry : evdevEntries)
        table.append(qMakePair(entry.evdev, entry.vk));
    return table;
}

} // namespace NativeKeyMap
