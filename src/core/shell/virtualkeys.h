#pragma once

#include <QtGlobal>

// Windows virtual-key codes for key events of other platforms, so that what is recorded on
// Linux lands in the model and the files exactly as it would on Windows.
namespace VirtualKeys {

// The virtual-key code of a Qt key; nativeScanCode (an X keycode under X11, evdev + 8) tells
// the left and right modifiers and the keypad Enter apart. -1 when the key has no code.
int fromQtKey(int qtKey, quint32 nativeScanCode, bool keypad);

} // namespace VirtualKeys
