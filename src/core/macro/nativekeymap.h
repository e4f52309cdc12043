#pragma once

#include <QPair>
#include <Qt>
#include <QVector>

// Turns the key codes a desktop reports into the Windows virtual-key codes that macros, key
// assignments and the key-code table use. On X11 and Wayland a key event carries the XKB
// keycode (the Linux evdev code plus 8), which tells left from right modifiers and the keypad
// from the main block; Qt's own key code is the fallback for events that carry no native code.
//
// The language and international keys of Japanese and Korean keyboards are given the
// program's private codes (260..268, 270..278), so that a recorded press of such a key names
// the same key the key-stroke picker offers.
namespace NativeKeyMap {

// Virtual-key code of a Linux evdev key code; -1 when the table has none.
int vkFromEvdev(int evdevCode);
// Virtual-key code of an XKB keycode (evdev code + 8); -1 when the table has none.
int vkFromXkbKeycode(quint32 keycode);
// Virtual-key code of a Qt key code; the keypad modifier picks the keypad keys. Modifier keys
// come out as their left-hand codes, since Qt does not tell the sides apart. -1 when unknown.
int vkFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The native keycode when the table knows it, otherwise the Qt key code.
int virtualKey(quint32 nativeScanCode, int qtKey, Qt::KeyboardModifiers modifiers);

// The whole evdev table as (evdev code, virtual-key code) pairs in ascending evdev order.
QVector<QPair<int, int>> evdevTable();

} // namespace NativeKeyMap
