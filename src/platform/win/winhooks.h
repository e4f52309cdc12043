#pragma once

// Low-level keyboard and mouse hooks in plain Win32 terms. While installed, every key and mouse
// event is sent synchronously to one window as a private message (keys are swallowed, mouse
// input is only watched), and decodeMessage() turns such a message back into a press or release.
// Kept free of Qt so that it compiles, and is checked, with nothing but the Windows headers; the
// Windows InputCapture turns it into the capture's reports.
namespace WinHooks {

// The private window messages of the hooks; the values are fixed.
constexpr unsigned KeyboardMessage = 1534;
constexpr unsigned MouseMessage = 1535;

enum class Button { Left, Right, Middle };

// One press or release decoded from a hook message.
struct Input
{
    enum Kind { None, KeyDown, KeyUp, ButtonDown, ButtonUp };
    Kind kind = None;
    int vkCode = 0; // KeyDown, KeyUp: the Windows virtual-key code
    Button button = Button::Left; // ButtonDown, ButtonUp
};

// Sends the events to window (an HWND) from now on and installs whichever hook is missing.
// Returns false when a hook could not be installed; the other one still works.
bool install(void *window);

// Takes both hooks away; nothing is sent afterwards.
void uninstall();

// Reads a window message (a MSG) the hooks sent to the window given to install(); every other
// message decodes to Input::None.
Input decodeMessage(const void *message);

} // namespace WinHooks
