/*
 * Win32 hook side: install() stores the target window in process-wide state and sets the low-level
 * keyboard and mouse hooks, whose procedures send each event to that window while recording;
 * decodeMessage() reads those messages back as Input, and uninstall() stops the sending and
 * removes both hooks.
 */
#include "winhooks.h"

#include <windows.h>

namespace {

// Process-wide state the hook procedures read: they are plain functions that Windows calls on
// the installing thread's message loop.
struct HookState
{
    HWND window = nullptr;
    HHOOK keyboardHook = nullptr;
    HHOOK mouseHook = nullptr;
    bool recording = false;
};

HookState &hookState()
{
    // Function-local static, created on first use and shared by every function here.
    static HookState state;
    return state;
}

// Keys go to the window and no further while recording.
LRESULT CALLBACK keyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookState &state = hookState();
    // Outside HC_ACTION, or when not recording, the event goes on untouched.
    if (nCode == HC_ACTION && state.recording) {
        SendMessageW(state.window, WinHooks::KeyboardMessage, wParam, lParam);
        // Returning nonzero keeps the key from other hooks and programs; the window already has
        // it, since SendMessageW waits until the message is handled.
        return 1;
    }
    return CallNextHookEx(state.keyboardHook, nCode, wParam, lParam);
}

// Mouse input is only watched, never swallowed.
LRESULT CALLBACK mouseProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookState &state = hookState();
    if (nCode == HC_ACTION && state.recording)
        SendMessageW(state.window, WinHooks::MouseMessage, wParam, lParam);
    return CallNextHookEx(state.mouseHook, nCode, wParam, lParam);
}

} // namespace

namespace WinHooks {

bool install(void *window)
{
    HookState &state = hookState();
    state.window = static_cast<HWND>(window);
    // Recording starts before the hooks are set, and a hook left from an earlier install is reused
    // rather than set twice.
    state.recording = true;
    if (!state.keyboardHook)
        state.keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardProc, GetModuleHandleW(nullptr), 0);
    if (!state.mouseHook)
        state.mouseHook = SetWindowsHookExW(WH_MOUSE_LL, mouseProc, GetModuleHandleW(nullptr), 0);
    // True only when both hooks exist.
    return state.keyboardHook && state.mouseHook;
}

void uninstall()
{
    HookState &state = hookState();
    state.recording = false;
    if (state.keyboardHook) {
        UnhookWindowsHookEx(state.keyboardHook);
        state.keyboardHook = nullptr;
    }
    if (state.mouseHook) {
        UnhookWindowsHookEx(state.mouseHook);
        state.mouseHook = nullptr;
    }
}

Input decodeMessage(const void *message)
{
    Input input;
    const MSG *msg = static_cast<const MSG *>(message);
    const HookState &state = hookState();
    // Only messages sent to the install() window are decoded; anything else stays None.
    if (!msg || !state.window || msg->hwnd != state.window)
        return input;
    if (msg->message == KeyboardMessage) {
        // WM_SYSKEYDOWN and WM_SYSKEYUP (Alt held) differ from the plain messages in bit 2.
        const WPARAM kind = msg->wParam & ~WPARAM(4);
        // lParam is the hook's KBDLLHOOKSTRUCT pointer; it still holds the hook's record because
        // the hook's SendMessageW waits until the window has handled the message.
        const auto *record = reinterpret_cast<const KBDLLHOOKSTRUCT *>(msg->lParam);
        if (!record)
            return input;
        if (kind == WM_KEYDOWN)
            input.kind = Input::KeyDown;
        else if (kind == WM_KEYUP)
            input.kind = Input::KeyUp;
        // The code is filled in even when the kind stays None.
        input.vkCode = int(record->vkCode);
    } else if (msg->message == MouseMessage) {
        switch (msg->wParam) {
        case WM_LBUTTONDOWN: input = {Input::ButtonDown, 0, Button::Left}; break;
        case WM_LBUTTONUP: input = {Input::ButtonUp, 0, Button::Left}; break;
        case WM_RBUTTONDOWN: input = {Input::ButtonDown, 0, Button::Right}; break;
        case WM_RBUTTONUP: input = {Input::ButtonUp, 0, Button::Right}; break;
        case WM_MBUTTONDOWN: input = {Input::ButtonDown, 0, Button::Middle}; break;
        case WM_MBUTTONUP: input = {Input::ButtonUp, 0, Button::Middle}; break;
        // Mouse moves, the wheel and other buttons stay None.
        default: break;
        }
    }
    return input;
}

} // namespace WinHooks
