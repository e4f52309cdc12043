#pragma once

#include <string>

// Device-interface notifications in plain Win32 terms: registering a window for arrivals and
// removals and reading the interface name out of a WM_DEVICECHANGE message. Kept free of Qt so
// that it compiles, and is checked, with nothing but the Windows headers; WinDeviceWatcher turns
// it into the hot-plug notices of the program.
namespace WinDeviceNotify {

// The interface classes a window is registered for: USB device, disk, HID and network.
constexpr int InterfaceClassCount = 4;

// Registers the window (an HWND) for arrival and removal notices of one interface class
// (0 .. InterfaceClassCount - 1). Returns the registration, or null with the system's error code
// in *error when the system refuses or the class is out of range.
void *registerInterfaceClass(void *window, int interfaceClass, unsigned long *error);

// Gives a registration back; null is ignored.
void unregister(void *registration);

// Reads a window message (a MSG): true with the interface name in *name for the arrival or
// removal of a device interface, false for every other message.
bool interfaceName(const void *message, std::wstring *name);

} // namespace WinDeviceNotify
