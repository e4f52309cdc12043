/*
 * Win32 side of device-interface notices: registerInterfaceClass() registers a window for one
 * class taken by index from a table of class GUIDs, unregister() gives a registration back, and
 * interfaceName() reads a WM_DEVICECHANGE message and copies out the interface name.
 */
#include "windevicenotify.h"

// windows.h first: dbt.h uses its types without including it.
// clang-format off
#include <windows.h>
#include <dbt.h>
// clang-format on

namespace {

// The position in this table is the class index passed to registerInterfaceClass().
const GUID interfaceClasses[WinDeviceNotify::InterfaceClassCount] = {
    // USB device
    {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}},
    // disk
    {0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}},
    // HID
    {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}},
    // network
    {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}},
};

} // namespace

namespace WinDeviceNotify {

void *registerInterfaceClass(void *window, int interfaceClass, unsigned long *error)
{
    // An out-of-range index fails like a refused registration, with ERROR_INVALID_PARAMETER as the
    // error.
    if (interfaceClass < 0 || interfaceClass >= InterfaceClassCount) {
        if (error)
            *error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    DEV_BROADCAST_DEVICEINTERFACE_W filter;
    // Zeroing leaves the name and unused fields empty; the size field tells the system which
    // structure it reads.
    ZeroMemory(&filter, sizeof filter);
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = interfaceClasses[interfaceClass];
    const HDEVNOTIFY registration
        = RegisterDeviceNotificationW(static_cast<HWND>(window), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!registration && error)
        *error = GetLastError();
    return registration;
}

void unregister(void *registration)
{
    if (registration)
        UnregisterDeviceNotification(static_cast<HDEVNOTIFY>(registration));
}

bool interfaceName(const void *message, std::wstring *name)
{
    const MSG *msg = static_cast<const MSG *>(message);
    // Only completed arrivals and removals count; queries and other device-change events give
    // false.
    if (!msg || msg->message != WM_DEVICECHANGE
        || (msg->wParam != DBT_DEVICEARRIVAL && msg->wParam != DBT_DEVICEREMOVECOMPLETE))
        return false;
    const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(msg->lParam);
    // Other broadcast types have their own layouts, so the header type is checked before the cast.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
        return false;
    const auto *deviceInterface = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header);
    // name may be null when only the answer is wanted.
    if (name)
        name->assign(deviceInterface->dbcc_name);
    return true;
}

} // namespace WinDeviceNotify
