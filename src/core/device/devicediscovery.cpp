/*
 * Finds keyboards by listing the HID interfaces of every vendor/product pair in the
 * supported-device table, keeping only configuration interfaces, and asking each one with the
 * identify report. forEachKeyboard carries that walk for both searchDevice, which collects every
 * model that answers, and findDevice, which keeps the first handle whose model name matches. The
 * set of interfaces that answered last is shared under a mutex across calls and threads. Each walk
 * prunes it to the paths listed now, and findDevice uses it to reorder the candidates. The udev
 * helpers build names in the Windows interface form, so one hot-plug filter serves both platforms.
 */
#include "devicediscovery.h"

#include "devicetiming.h"
#include "keyboardexchange.h"
#include "keyboardprotocol.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace KeyboardProtocol;

namespace DeviceDiscovery {

namespace {

// Upper bound on the characters taken from an identify reply, whatever length byte the keyboard
// declares.
constexpr int MaxCodeLength = 60;

// Interfaces that answered the identify report when last asked. Finding one keyboard asks them
// first, so that an interface listed before it that never answers does not cost the full read
// bound on every download and preview once the keyboard is known.
QMutex answeredMutex;
QSet<QByteArray> answeredPaths;

// Table keeps the order in which enumeration lists the interfaces. AnsweredFirst moves the paths
// in answeredPaths ahead and keeps the order within each group.
enum class Order { Table, AnsweredFirst };

// Runs `visit` on every interface of every supported device that answers the identify report,
// until it returns false. `visit` takes the open handle when it wants to keep it.
template<typename Visit> void forEachKeyboard(Order order, Visit visit)
{
    HidTransport *transport = HidTransport::instance();
    // Candidates for every table entry are collected before any is opened, so the reorder below
    // sees the whole list.
    QList<QByteArray> candidates;
    for (const SupportedDevice &device : supportedDevices()) {
        for (const HidDeviceInfo &info : transport->enumerate(device.vendorId, device.productId)) {
            if (isConfigurationInterface(info.path, info.interfaceNumber))
                candidates.append(info.path);
        }
    }
    {
        // The lock is held only for pruning and reordering, not during the slow identify
        // exchanges, so another thread's walk waits only briefly.
        QMutexLocker lock(&answeredMutex);
        // Interfaces no longer listed are forgotten: hidraw numbers are reused after a replug.
        const QSet<QByteArray> listed(candidates.cbegin(), candidates.cend());
        answeredPaths.intersect(listed);
        // stable_partition keeps table order inside both groups; e.g. candidates A, B, C with only
        // C answered before become C, A, B.
        if (order == Order::AnsweredFirst)
            std::stable_partition(candidates.begin(), candidates.end(),
                [](const QByteArray &path) { return answeredPaths.contains(path); });
    }
    for (const QByteArray &path : qAsConst(candidates)) {
        DeviceHandle handle = transport->openPath(path);
        // An interface that cannot be opened is skipped, and its answered record is left
        // unchanged.
        if (!handle)
            continue;
        QString name;
        // Blocks for up to the read bound when the interface stays silent.
        const bool answered = identify(handle.get(), &name);
        {
            // Each outcome updates the record at once, so a path that stops answering loses its
            // priority in the next search.
            QMutexLocker lock(&answeredMutex);
            if (answered)
                answeredPaths.insert(path);
            else
                answeredPaths.remove(path);
        }
        if (!answered)
            continue;
        // visit may move the handle out; otherwise it goes out of scope at the end of this
        // iteration, before the next candidate is opened.
        if (!visit(name, handle))
            return;
    }
}

} // namespace

QList<SupportedDevice> supportedDevices()
{
    // Each call loads the table again, which includes reading the data folder's extension file
    // when there is one.
    return DeviceTable::load().devices;
}

QList<SupportedDevice> readSupportedDevices(const QString &path)
{
    return DeviceTable::read(path).devices;
}

bool isConfigurationInterface(const QByteArray &path, int interfaceNumber)
{
    const QByteArray lower = path.toLower();
    // A path that contains "mi_" carries its own interface number, and the argument is then
    // ignored; e.g. "…&mi_00#…" is rejected even when interfaceNumber is 2.
    if (lower.contains("mi_"))
        return lower.contains("mi_02");
    // Paths without that marker, such as hidraw nodes, fall back to the interface number reported
    // by enumeration.
    return interfaceNumber == 2;
}

QString modelName(const QString &code)
{
    return DeviceTable::load().modelName(code);
}

bool parseIdentifyReply(const QByteArray &reply, QString *code)
{
    // A reply needs the three header bytes, a byte at index 3 that is not checked, and the length
    // byte at index 4.
    if (reply.size() < 5 || static_cast<unsigned char>(reply.at(0)) != Reply
        || static_cast<unsigned char>(reply.at(1)) != GroupIdentify
        || static_cast<unsigned char>(reply.at(2)) != Identify)
        return false;
    const int declared = static_cast<unsigned char>(reply.at(4));
    // The smallest of the declared count, the 60-character cap and the bytes present; e.g.
    // declared 10 in a 12-byte reply gives 7 characters.
    const int length = std::min({declared, MaxCodeLength, reply.size() - 5});
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        // Each byte is read as signed and sign-extended, so bytes 0x80..0xFF become U+FF80..U+FFFF
        // rather than Latin-1 characters.
        const auto byte = static_cast<qint8>(reply.at(5 + i));
        text.append(QChar(static_cast<ushort>(static_cast<short>(byte))));
    }
    *code = text;
    return true;
}

bool identify(HidDevice *device, QString *name)
{
    // A null device counts as no answer, and nothing is sent.
    if (!device)
        return false;
    const QByteArray request = report(Command, GroupIdentify, Identify);
    unsigned char buffer[ReportSize] = {};
    int received = 0;
    // Only an identification answers; the length read is kept so that no byte past it is taken
    // for part of the code.
    const auto isIdentification = [&received](const unsigned char *reply, int length) {
        received = length;
        return KeyboardExchange::startsWith(reply, length, Reply, GroupIdentify, Identify);
    };
    // Any result other than Answered counts as no identification.
    if (KeyboardExchange::exchange(device, reinterpret_cast<const unsigned char *>(request.constData()), buffer,
            isIdentification, DeviceTiming::readTimeout())
        != KeyboardExchange::Result::Answered)
        return false;
    QString code;
    // Only the bytes the matching read returned are passed on, so the zeroed remainder of the
    // buffer never becomes part of the code.
    if (!parseIdentifyReply(QByteArray(reinterpret_cast<const char *>(buffer), received), &code))
        return false;
    *name = modelName(code);
    return true;
}

QList<DeviceItem> searchDevice()
{
    QList<DeviceItem> found;
    // The visitor leaves the handle alone, so each interface is released after its identify, and
    // it returns true so that every candidate is asked.
    forEachKeyboard(Order::Table, [&found](const QString &name, DeviceHandle &) {
        found.append(DeviceItem(name, true));
        return true;
    });
    return found;
}

bool findDevice(const QString &name, DeviceHandle *handle)
{
    // Reset first, so a handle left over from an earlier call never looks like a find.
    handle->reset();
    // AnsweredFirst usually tries the keyboard that answered last time first, which avoids
    // spending the read bound on silent interfaces listed ahead of it.
    forEachKeyboard(Order::AnsweredFirst, [&](const QString &found, DeviceHandle &open) {
        if (found != name)
            return true;
        *handle = std::move(open);
        // Returning false ends the walk, so no later interface is opened once the match is taken.
        return false;
    });
    return *handle != nullptr;
}

bool isKeyboardInterfaceName(const QString &name)
{
    const QString lower = name.toLower();
    const int at = lower.indexOf(QLatin1String("vid_"));
    if (at < 0)
        return false;
    // The four characters after "vid_" must all parse as hexadecimal, and the size check rejects a
    // name cut short; e.g. "…vid_c5" yields "c5", which parses but is refused.
    const QString vendorText = lower.mid(at + 4, 4);
    bool ok = false;
    const uint vendor = vendorText.toUInt(&ok, 16);
    return ok && vendorText.size() == 4 && DeviceTable::load().hasVendor(static_cast<quint16>(vendor))
        && lower.contains(QLatin1String("mi_02"));
}

QString udevInterfaceName(const QString &subsystem, const QString &devPath, const QString &product)
{
    // A USB interface's sysfs name ends in ":<configuration>.<interface>", e.g. "1-2.4:1.2".
    static const QRegularExpression usbInterface(QStringLiteral("^\\d+-[\\d.]+:\\d+\\.(\\d+)$"));
    // A HID device's sysfs name is "<bus>:<vendor>:<product>.<instance>", e.g. "0003:C5D9:4001.0007".
    static const QRegularExpression hidDevice(
        QStringLiteral("^[0-9A-Fa-f]{4}:([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4})\\.[0-9A-Fa-f]+$"));

    QString vendor;
    QString productId;
    int interfaceNumber = -1;
    // Every segment is tried against both patterns; when several segments match, the last one, the
    // deepest in the path, wins.
    const QStringList segments = devPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &segment : segments) {
        const QRegularExpressionMatch interfaceMatch = usbInterface.match(segment);
        if (interfaceMatch.hasMatch())
            interfaceNumber = interfaceMatch.captured(1).toInt();
        const QRegularExpressionMatch hidMatch = hidDevice.match(segment);
        if (hidMatch.hasMatch()) {
            vendor = hidMatch.captured(1);
            productId = hidMatch.captured(2);
        }
    }
    // A usb event's DEVPATH has no HID segment, so the ids come from PRODUCT instead; e.g.
    // "c5d9/4001/110" gives c5d9 and 4001. Values above 16 bits are ignored.
    if (vendor.isEmpty()) {
        const QStringList parts = product.split(QLatin1Char('/'));
        bool vendorOk = false;
        bool productOk = false;
        if (parts.size() >= 2) {
            const uint v = parts.at(0).toUInt(&vendorOk, 16);
            const uint p = parts.at(1).toUInt(&productOk, 16);
            if (vendorOk && productOk && v <= 0xFFFF && p <= 0xFFFF) {
                // Zero-padded to four hex digits, so 5ac becomes "05ac", the width
                // isKeyboardInterfaceName reads.
                vendor = QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0'));
                productId = QStringLiteral("%1").arg(p, 4, 16, QLatin1Char('0'));
            }
        }
    }
    // An empty subsystem is replaced, so the name still has a prefix before '#'.
    QString name = subsystem.isEmpty() ? QStringLiteral("udev") : subsystem;
    if (!vendor.isEmpty())
        name += QStringLiteral("#vid_") + vendor.toLower() + QStringLiteral("&pid_") + productId.toLower();
    if (interfaceNumber >= 0)
        name += QStringLiteral("&mi_%1").arg(interfaceNumber, 2, 10, QLatin1Char('0'));
    return name;
}

} // namespace DeviceDiscovery
