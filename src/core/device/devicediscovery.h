#pragma once

#include "deviceitem.h"
#include "devicetable.h"
#include "hidtransport.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Finding the keyboards among the HID interfaces of the system: the supported-device table, the
// rule that picks the configuration interface, the identify exchange and the model names. All
// searches go through HidTransport::instance() and block the caller for up to one read bound
// (DeviceTiming::readTimeout()) per candidate interface that does not answer.
namespace DeviceDiscovery {

// The USB ids of the supported-device table (DeviceTable::load()), in file order.
QList<SupportedDevice> supportedDevices();
// Reads a table file; a missing or broken file, or an item whose ids are not hexadecimal
// numbers of 16 bits, contributes nothing.
QList<SupportedDevice> readSupportedDevices(const QString &path);

// Whether an interface is interface 2 of the composite keyboard. Windows paths name the
// interface ("…&mi_02#…"); hidraw paths do not, so there the interface number decides.
bool isConfigurationInterface(const QByteArray &path, int interfaceNumber);

// The model name of a code by the supported-device table ("PLX68C" is shown and compared as
// "VARNOK Tamor"); a code no model lists stands for itself.
QString modelName(const QString &code);

// The model code of an identify reply (payload bytes as read), or false when the reply is not
// an identification. Each code byte is a signed 8-bit value widened to a 16-bit character; the
// code is cut to 60 characters and never read past the bytes actually received.
bool parseIdentifyReply(const QByteArray &reply, QString *code);

// Sends the identify report on an open interface and returns the model name, or false.
bool identify(HidDevice *device, QString *name);

// Every keyboard that answers the identify report, over the whole table in file order. Keeps no
// interface open.
QList<DeviceItem> searchDevice();

// Opens the first interface whose model name equals `name` exactly and hands it to `handle`.
// Interfaces that answered when last asked are asked first; the others follow in table order.
// False, with `handle` reset, when no keyboard of that name answers.
bool findDevice(const QString &name, DeviceHandle *handle);

// The hot-plug filter: whether a device-interface name from an arrival or removal notice names
// the keyboard's configuration interface (a vendor of the table, "mi_02"). Works on the Windows
// interface names and on the names the Linux watcher builds with udevInterfaceName().
bool isKeyboardInterfaceName(const QString &name);

// Builds a Windows-style interface name ("hidraw#vid_c5d9&pid_4001&mi_02") from a udev event:
// its subsystem ("hidraw" or "usb"), DEVPATH and PRODUCT property ("c5d9/4001/110", set on usb
// events). Parts that cannot be found are left out, so the filter rejects the name.
QString udevInterfaceName(const QString &subsystem, const QString &devPath, const QString &product);

} // namespace DeviceDiscovery
