/*
 * Tests that decide which device notices cause a keyboard search. The data-driven cases check the
 * name filter on Windows device paths and udev-style names, and how udev events are turned into
 * those names. The last two cases drive HotplugFilter with a QSignalSpy to check that notices
 * close together emit devicesChanged only once, and that names the filter rejects emit nothing.
 * The same name rule from DeviceDiscovery is used in all four cases.
 */
#include "device/devicediscovery.h"
#include "device/hotplugfilter.h"

#include <QSignalSpy>
#include <QtTest>

class TestDeviceWatcher : public QObject
{
    Q_OBJECT

private slots:
    void interfaceNameFilter_data();
    void interfaceNameFilter();
    void udevEventsBecomeInterfaceNames_data();
    void udevEventsBecomeInterfaceNames();
    void burstOfNoticesSearchesOnce();
    void otherDevicesCauseNoSearch();
};

// Each row pairs a device name with whether it should start a search. Across the rows, a name
// passes only when it names vendor C5D9 and interface 2 (MI_02 or mi_02). A different product of
// that vendor still passes, while other interfaces, other vendors, disks and an empty string do
// not.
void TestDeviceWatcher::interfaceNameFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("search");
    QTest::newRow("windows hid, interface 2")
        << QStringLiteral("\\\\?\\HID#VID_C5D9&PID_4001&MI_02#7&2b1d&0&0000#"
                          "{4d1e55b2-f16f-11cf-88cb-001111000030}")
        << true;
    QTest::newRow("windows hid, interface 0")
        << QStringLiteral("\\\\?\\HID#VID_C5D9&PID_4001&MI_00#7&2b1d&0&0000#"
                          "{4d1e55b2-f16f-11cf-88cb-001111000030}")
        << false;
    // The vendor decides, not the supported-device table: another product of it counts.
    QTest::newRow("windows, other product")
        << QStringLiteral("\\\\?\\HID#VID_C5D9&PID_5001&MI_02#7&2b1d") << true;
    QTest::newRow("windows, other vendor")
        << QStringLiteral("\\\\?\\HID#VID_046D&PID_4001&MI_02#7&2b1d") << false;
    // The composite USB device path has a VID and PID but no MI_ part, so it names no interface
    // and is rejected.
    QTest::newRow("windows usb composite device")
        << QStringLiteral("\\\\?\\USB#VID_C5D9&PID_4001#5&1a2b#{a5dcbf10-6530-11d2-901f-00c04fb951ed}")
        << false;
    QTest::newRow("disk") << QStringLiteral("\\\\?\\STORAGE#Volume#{53f56307-b6bf-11d0}") << false;
    // The filter accepts the lowercase, '#'-separated udev form as well as the uppercase Windows
    // path.
    QTest::newRow("udev hidraw") << QStringLiteral("hidraw#vid_c5d9&pid_4001&mi_02") << true;
    QTest::newRow("udev usb interface 1") << QStringLiteral("usb#vid_c5d9&pid_4001&mi_01") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestDeviceWatcher::interfaceNameFilter()
{
    QFETCH(QString, name);
    QFETCH(bool, search);
    QCOMPARE(DeviceDiscovery::isKeyboardInterfaceName(name), search);
}

// Each row feeds a udev subsystem, device path and PRODUCT value into udevInterfaceName. It states
// both the name that should be built and whether the filter then accepts it.
void TestDeviceWatcher::udevEventsBecomeInterfaceNames_data()
{
    QTest::addColumn<QString>("subsystem");
    QTest::addColumn<QString>("devPath");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("search");
    // Shared USB port path; each row appends an interface segment such as "/1-2:1.2", whose last
    // number becomes the mi_ part.
    const QString port = QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb1/1-2");
    // For hidraw, the vid and pid come from the "0003:C5D9:4001.0007" segment and are lowercased.
    // The interface comes from "1-2:1.2", giving "mi_02".
    QTest::newRow("hidraw of interface 2")
        << QStringLiteral("hidraw") << port + QStringLiteral("/1-2:1.2/0003:C5D9:4001.0007/hidraw/hidraw3")
        << QString() << QStringLiteral("hidraw#vid_c5d9&pid_4001&mi_02") << true;
    QTest::newRow("hidraw of interface 0")
        << QStringLiteral("hidraw") << port + QStringLiteral("/1-2:1.0/0003:C5D9:4001.0005/hidraw/hidraw1")
        << QString() << QStringLiteral("hidraw#vid_c5d9&pid_4001&mi_00") << false;
    // The hub adds another level ("3-1.4:1.2"), but the last number of the interface segment still
    // gives mi_02.
    QTest::newRow("hidraw behind a hub")
        << QStringLiteral("hidraw")
        << QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1.4/3-1.4:1.2/"
                          "0003:C5D9:4001.000A/hidraw/hidraw5")
        << QString() << QStringLiteral("hidraw#vid_c5d9&pid_4001&mi_02") << true;
    // For usb events, the vid and pid come from PRODUCT ("c5d9/4001/110"), and the interface comes
    // from the device path.
    QTest::newRow("usb interface 2") << QStringLiteral("usb") << port + QStringLiteral("/1-2:1.2")
                                     << QStringLiteral("c5d9/4001/110")
                                     << QStringLiteral("usb#vid_c5d9&pid_4001&mi_02") << true;
    // The bare port path has no interface segment, so the name has no mi_ part and the filter
    // rejects it.
    QTest::newRow("usb device") << QStringLiteral("usb") << port << QStringLiteral("c5d9/4001/110")
                                << QStringLiteral("usb#vid_c5d9&pid_4001") << false;
    // PRODUCT "46d" is padded to four digits, "046d"; the name is well formed but belongs to
    // another vendor.
    QTest::newRow("usb interface of a mouse")
        << QStringLiteral("usb") << port + QStringLiteral("/1-2:1.2") << QStringLiteral("46d/c077/7200")
        << QStringLiteral("usb#vid_046d&pid_c077&mi_02") << false;
    // The virtual uhid path has no USB interface segment, so no mi_ part is built and the filter
    // rejects the name.
    QTest::newRow("bluetooth hidraw")
        << QStringLiteral("hidraw")
        << QStringLiteral("/devices/virtual/misc/uhid/0005:C5D9:4001.0009/hidraw/hidraw6") << QString()
        << QStringLiteral("hidraw#vid_c5d9&pid_4001") << false;
}

void TestDeviceWatcher::udevEventsBecomeInterfaceNames()
{
    QFETCH(QString, subsystem);
    QFETCH(QString, devPath);
    QFETCH(QString, product);
    QFETCH(QString, name);
    QFETCH(bool, search);
    // The built name is checked twice: it must equal the expected text, and the filter must judge
    // it as the row says.
    const QString built = DeviceDiscovery::udevInterfaceName(subsystem, devPath, product);
    QCOMPARE(built, name);
    QCOMPARE(DeviceDiscovery::isKeyboardInterfaceName(built), search);
}

// Two notices that arrive within the settle time should merge into one devicesChanged emission.
void TestDeviceWatcher::burstOfNoticesSearchesOnce()
{
    HotplugFilter filter;
    filter.setSettleTime(20);
    QSignalSpy changed(&filter, &HotplugFilter::devicesChanged);
    // One plug: the usb interface and its hidraw node, a removal alike.
    QVERIFY(filter.notice(QStringLiteral("usb#vid_c5d9&pid_4001&mi_02")));
    QVERIFY(filter.notice(QStringLiteral("hidraw#vid_c5d9&pid_4001&mi_02")));
    // wait returns once the first emission arrives, or fails after 1000 ms.
    QVERIFY(changed.wait(1000));
    // Waits well past the settle time of 20, so that a second emission from the same burst would
    // have arrived and been counted.
    QTest::qWait(60);
    QCOMPARE(changed.size(), 1);
    // A later unplug is a new search.
    QVERIFY(filter.notice(QStringLiteral("hidraw#vid_c5d9&pid_4001&mi_02")));
    QVERIFY(changed.wait(1000));
    QCOMPARE(changed.size(), 2);
}

void TestDeviceWatcher::otherDevicesCauseNoSearch()
{
    HotplugFilter filter;
    // A settle time of 0 means any accepted notice would emit almost at once, so the 100 ms wait
    // below would surely catch it.
    filter.setSettleTime(0);
    QSignalSpy changed(&filter, &HotplugFilter::devicesChanged);
    // Interface 0 on udev and interface 1 on Windows are both rejected, so notice returns false.
    QVERIFY(!filter.notice(QStringLiteral("hidraw#vid_c5d9&pid_4001&mi_00")));
    QVERIFY(!filter.notice(QStringLiteral("\\\\?\\HID#VID_C5D9&PID_4001&MI_01#7&2b1d")));
    QVERIFY(!changed.wait(100));
}

QTEST_GUILESS_MAIN(TestDeviceWatcher)
#include "tst_devicewatcher.moc"
