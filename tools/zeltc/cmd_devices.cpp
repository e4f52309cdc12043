/*
 * Implements the devices command: it prints the name of each keyboard DeviceDiscovery finds, one
 * per line on out, and returns ExitOk. Any argument is a usage error, and finding none prints the
 * transport's name and setup hints to err and returns ExitInputWrong, so a script can tell an
 * empty list from an error.
 */
#include "command.h"
#include "device/devicediscovery.h"
#include "device/hidtransport.h"

#include <QTextStream>

// zeltc devices: the keyboards attached, by the name a project's device must carry.

namespace {

int runDevices(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.isEmpty()) {
        err << "zeltc devices: takes no arguments\nusage: zeltc devices\n";
        return ExitUsage;
    }
    const QList<DeviceItem> devices = DeviceDiscovery::searchDevice();
    if (devices.isEmpty()) {
        err << "zeltc devices: No keyboard found (" << HidTransport::instance()->name() << ").\n"
            << "Check the USB cable; on Linux make sure the udev rule 60-varnok-zelt.rules is "
               "installed and the keyboard was plugged in again after installing it, and that no "
               "other program holds the keyboard.\n";
        return ExitInputWrong;
    }
    for (const DeviceItem &device : devices)
        out << printable(device.name()) << '\n';
    return ExitOk;
}

const Command devices("devices", "devices", runDevices);

} // namespace
