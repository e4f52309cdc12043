/*
 * Tests device discovery against a virtual HID transport, which is selected by an environment
 * variable before the first test. They cover reading the supported-device table from XML files,
 * the rule that picks the configuration interface, and parsing of identify replies. Searches and
 * lookups by model name are checked by counting what each virtual keyboard received. The transport
 * is reset before every test, so each test starts from its default keyboard alone and adds
 * keyboards or faults to it. Helper functions build padded identify replies, attach identify
 * faults and flatten found items into comparable strings.
 */
#include "device/devicediscovery.h"
#include "device/devicetiming.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using Kind = VirtualKeyboard::FaultKind;
using Exchange = VirtualKeyboard::Exchange;
using PathStyle = VirtualTransport::PathStyle;

namespace {

// Builds a reply as: the leading bytes, a zero byte, one length byte, then the code, padded with
// zeros to 64 bytes. With 3 leading bytes and "PLX68C", the code sits at offsets 5 to 10.
QByteArray identifyReply(const QByteArray &leading, const QByteArray &code, int declared = -1)
{
    QByteArray reply = leading;
    reply.append('\0');
    // A negative declared value takes the code's real length; any other value lets a row claim a
    // length the reply does not hold. The value is stored in a single char.
    reply.append(static_cast<char>(declared < 0 ? code.size() : declared));
    reply.append(code);
    // leftJustified pads but does not truncate, so a reply longer than 64 bytes keeps its full
    // length.
    return reply.leftJustified(64, '\0');
}

// Queues one fault of the given kind on the keyboard's Identify exchange; -1 is passed on to
// TestSupport::fault unchanged.
void failIdentify(VirtualKeyboard *keyboard, Kind kind)
{
    keyboard->addFault(TestSupport::fault(kind, Exchange::Identify, -1));
}

// Flattens found items into one list for a single comparison. Each item that is not connected adds
// a "(not connected)" entry after its name.
QStringList names(const QList<DeviceItem> &items)
{
    QStringList result;
    for (const DeviceItem &item : items) {
        result << item.name();
        if (!item.connected())
            result << QStringLiteral("(not connected)");
    }
    return result;
}

} // namespace

class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void supportedDeviceTable();
    void supportedDeviceTableFromBrokenFiles_data();
    void supportedDeviceTableFromBrokenFiles();
    void dataFolderTableOnlyAdds_data();
    void dataFolderTableOnlyAdds();
    void configurationInterfaceRule_data();
    void configurationInterfaceRule();
    void identifyReplies_data();
    void identifyReplies();

    void searchListsEveryAnsweringKeyboard();
    void searchNeverOpensOtherInterfaces();
    void findDeviceMatchesModelName_data();
    void findDeviceMatchesModelName();
    void findDeviceSkipsSilentAndWrongKeyboards();
    void findDeviceAsksTheKnownKeyboardFirst();
    void unpluggedKeyboardIsNotFound();

private:
    // Taken once in initTestCase and shared by every test; init resets it before each one.
    VirtualTransport *m_transport = nullptr;
};

// The backend variable is set before VirtualTransport::active() is called, so that the active
// transport is the virtual one.
void TestDiscovery::initTestCase()
{
    qputenv("ZELT_HID_BACKEND", "virtual");
    m_transport = VirtualTransport::active();
    QVERIFY(m_transport);
    // Set once for the whole case, before any test asks a keyboard that is meant not to answer.
    DeviceTiming::setReadTimeout(30);
}

void TestDiscovery::init()
{
    // Clears keyboards, faults and counters left by the previous test, so each test sees only the
    // default keyboard.
    m_transport->reset();
}

void TestDiscovery::supportedDeviceTable()
{
    const QList<SupportedDevice> devices = DeviceDiscovery::supportedDevices();
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.first().vendorId, quint16(0xC5D9));
    QCOMPARE(devices.first().productId, quint16(0x4001));
}

void TestDiscovery::supportedDeviceTableFromBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("count");
    // Both ids are read as hex, in either letter case ("1a2b", "3C4D"), so both items count.
    QTest::newRow("two items") << QByteArray("<device><item vid=\"C5D9\" pid=\"4001\"/>"
                                             "<item vid=\"1a2b\" pid=\"3C4D\"/></device>")
                               << 2;
    // Unclosed XML and a different root element each yield an empty list rather than the items
    // read so far.
    QTest::newRow("broken xml") << QByteArray("<device><item vid=\"C5D9\" pid=\"4001\">") << 0;
    QTest::newRow("other root") << QByteArray("<devices><item vid=\"C5D9\" pid=\"4001\"/></devices>") << 0;
    // Of the four items, only the last counts. "XYZ" is not hex, "1C5D9" needs five hex digits and
    // does not fit a quint16, and the third has no vid at all.
    QTest::newRow("bad ids are skipped")
        << QByteArray("<device><item vid=\"XYZ\" pid=\"4001\"/><item vid=\"1C5D9\" pid=\"1\"/>"
                      "<item pid=\"4001\"/><item vid=\"C5D9\" pid=\"4001\"/></device>")
        << 1;
    QTest::newRow("empty file") << QByteArray() << 0;
}

void TestDiscovery::supportedDeviceTableFromBrokenFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.xml"));
    QVERIFY(TestSupport::writeAll(path, content));
    QCOMPARE(DeviceDiscovery::readSupportedDevices(path).size(), count);
    // A file that does not exist also gives an empty list.
    QVERIFY(DeviceDiscovery::readSupportedDevices(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

void TestDiscovery::dataFolderTableOnlyAdds_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QStringList>("stems");
    // The shipped table alone gives one device and these two project stems; every row below starts
    // from it.
    const QStringList shipped = {QStringLiteral("Tamor_68"), QStringLiteral("VARNOK Sorel")};
    // An empty content means no file is written at all, so the load finds no data-folder table.
    QTest::newRow("no table") << QByteArray() << 1 << shipped;
    QTest::newRow("broken table") << QByteArray("<device><item vid=\"1D50\" pid=\"61A3\">") << 1 << shipped;
    QTest::newRow("a new model")
        << QByteArray("<device><item vid=\"1D50\" pid=\"61A3\"/>"
                      "<model code=\"BRK40\" name=\"VARNOK Brisk\" project=\"Brisk_40\"/></device>")
        << 2 << (shipped + QStringList {QStringLiteral("Brisk_40")});
    // The shipped rows stand: a second row for the same ids or the same model code is left out.
    QTest::newRow("shipped rows again")
        << QByteArray("<device><item vid=\"c5d9\" pid=\"4001\"/>"
                      "<model code=\"PLX68C\" name=\"Impostor\" project=\"Other\"/></device>")
        << 1 << shipped;
}

void TestDiscovery::dataFolderTableOnlyAdds()
{
    QFETCH(QByteArray, content);
    QFETCH(int, devices);
    QFETCH(QStringList, stems);
    QTemporaryDir data;
    // The table is written under xml/device.xml inside the data folder, and load is given only the
    // folder.
    if (!content.isEmpty())
        QVERIFY(TestSupport::writeAll(data.filePath(QStringLiteral("xml/device.xml")), content));
    const DeviceTable table = DeviceTable::load(data.path());
    QCOMPARE(table.devices.size(), devices);
    QCOMPARE(table.projectStems(), stems);
    // The shipped model name must survive in every row, even when the extra file lists the same
    // code with another name.
    QCOMPARE(table.modelName(QStringLiteral("PLX68C")), QStringLiteral("VARNOK Tamor"));
    QCOMPARE(table.modelName(QStringLiteral("BRK40")),
        devices == 2 ? QStringLiteral("VARNOK Brisk") : QStringLiteral("BRK40"));
}

void TestDiscovery::configurationInterfaceRule_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("interfaceNumber");
    QTest::addColumn<bool>("chosen");
    // Template Windows HID path; %1 is replaced with the interface digit, giving MI_00, MI_01 or
    // MI_02. An interface number of -1 stands for a number that was not reported.
    const QByteArray windows("\\\\?\\HID#VID_C5D9&PID_4001&MI_0%1#7&1a2b&0&0000#"
                             "{4d1e55b2-f16f-11cf-88cb-001111000030}");
    QTest::newRow("windows mi_02") << QByteArray(windows).replace("%1", "2") << -1 << true;
    QTest::newRow("windows mi_00") << QByteArray(windows).replace("%1", "0") << -1 << false;
    // Where the path names the interface, the path decides, whatever number is reported.
    QTest::newRow("windows mi_01 numbered 2") << QByteArray(windows).replace("%1", "1") << 2 << false;
    QTest::newRow("windows mi_02 numbered 0") << QByteArray(windows).replace("%1", "2") << 0 << true;
    // A hidraw path carries no interface, so the reported number decides: 2 is chosen, 0 is not,
    // and -1 is not either.
    QTest::newRow("hidraw interface 2") << QByteArray("/dev/hidraw3") << 2 << true;
    QTest::newRow("hidraw interface 0") << QByteArray("/dev/hidraw1") << 0 << false;
    QTest::newRow("hidraw unknown interface") << QByteArray("/dev/hidraw4") << -1 << false;
    // The libusb-style path "1-2:1.2" together with number 2 is also chosen.
    QTest::newRow("libusb path interface 2") << QByteArray("1-2:1.2") << 2 << true;
}

void TestDiscovery::configurationInterfaceRule()
{
    QFETCH(QByteArray, path);
    QFETCH(int, interfaceNumber);
    QFETCH(bool, chosen);
    QCOMPARE(DeviceDiscovery::isConfigurationInterface(path, interfaceNumber), chosen);
}

void TestDiscovery::identifyReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("code");
    // The leading bytes these rows treat as a good identify header. Changing the last byte or the
    // second byte makes the reply rejected.
    const QByteArray ok("\x83\x01\x90", 3);
    QTest::newRow("model code") << identifyReply(ok, "PLX68C") << true << QStringLiteral("PLX68C");
    QTest::newRow("83 01 91") << identifyReply(QByteArray("\x83\x01\x91", 3), "PLX68C") << false << QString();
    QTest::newRow("download reply") << identifyReply(QByteArray("\x83\x05\x90", 3), "PLX68C") << false
                                    << QString();
    // Four bytes end before the length byte, so the reply is rejected.
    QTest::newRow("too short") << QByteArray("\x83\x01\x90\x00", 4) << false << QString();
    // A zero-length code is still an accepted reply, and it yields an empty string.
    QTest::newRow("empty code") << identifyReply(ok, "") << true << QString();
    // Bytes are signed: 0xE9 becomes U+FFE9, not U+00E9.
    QTest::newRow("high bytes") << identifyReply(ok, "A\xE9") << true
                                << (QStringLiteral("A") + QChar(0xFFE9));
    // Declares 200 bytes, but left(11) keeps 3 header bytes, the zero, the length byte and the 6
    // code bytes. Parsing stops at the end of the reply and returns the 6 characters.
    QTest::newRow("declared length beyond the reply")
        << identifyReply(ok, "PLX68C", 200).left(11) << true << QStringLiteral("PLX68C");
    // The reply is 3 + 1 + 1 + 70 = 75 bytes; left(65) cuts it to 65, which leaves 65 - 5 = 60
    // code bytes even though the length byte says 70.
    const QByteArray long70(70, 'K');
    // A reply that fills the whole 65-byte buffer holds exactly 60 code bytes.
    QTest::newRow("cut to 60") << identifyReply(ok, long70).leftJustified(65, 'K').left(65) << true
                               << QString(60, QLatin1Char('K'));
}

void TestDiscovery::identifyReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    QFETCH(QString, code);
    // The sentinel shows that a rejected reply leaves the output string untouched, while an
    // accepted one overwrites it, even with an empty code.
    QString parsed = QStringLiteral("untouched");
    QCOMPARE(DeviceDiscovery::parseIdentifyReply(reply, &parsed), accepted);
    if (accepted)
        QCOMPARE(parsed, code);
    else
        QCOMPARE(parsed, QStringLiteral("untouched"));
}

void TestDiscovery::searchListsEveryAnsweringKeyboard()
{
    // This keyboard is given its own vendor and product ids and a hidraw-style path. Its code has
    // no table name, so it is listed under the raw code.
    m_transport->addKeyboard(QStringLiteral("ZX-90"), 0xC5D9, 0x4001, PathStyle::Hidraw);
    failIdentify(m_transport->addKeyboard(QStringLiteral("PLX68C")).get(), Kind::WrongLeadingBytes);
    failIdentify(m_transport->addKeyboard(QStringLiteral("PLX68C")).get(), Kind::NoReply);
    // A device of another vendor is not in the table and never asked.
    auto stranger = m_transport->addKeyboard(QStringLiteral("PLX68C"), 0x1234, 0x4001);
    const QString longCode(70, QLatin1Char('Q'));
    m_transport->addKeyboard(longCode);

    // The list holds the default keyboard under its table name, then ZX-90, then the long code cut
    // to 60 characters. The two keyboards whose identify fails are left out.
    const QList<DeviceItem> found = DeviceDiscovery::searchDevice();
    QCOMPARE(names(found),
        QStringList(
            {QStringLiteral("VARNOK Tamor"), QStringLiteral("ZX-90"), QString(60, QLatin1Char('Q'))}));
    QVERIFY(stranger->reports().isEmpty());
}

void TestDiscovery::searchNeverOpensOtherInterfaces()
{
    m_transport->addKeyboard(QStringLiteral("PLX68C"), 0xC5D9, 0x4001, PathStyle::Hidraw);
    // Two answering keyboards: the default one and the hidraw one just added.
    QCOMPARE(DeviceDiscovery::searchDevice().size(), 2);
    // Lists every interface of both keyboards, including the ones that must stay closed.
    const QList<HidDeviceInfo> interfaces = m_transport->enumerate(0xC5D9, 0x4001);
    QCOMPARE(interfaces.size(), 6);
    for (const HidDeviceInfo &info : interfaces) {
        // An interface counts as the configuration interface if its path names mi_02 or it reports
        // number 2. Only those may be opened, and each exactly once.
        const bool configuration = info.path.toLower().contains("mi_02") || info.interfaceNumber == 2;
        QCOMPARE(m_transport->openCount(info.path), configuration ? 1 : 0);
    }
}

void TestDiscovery::findDeviceMatchesModelName_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("found");
    // Only the exact shown name matches. The raw code, another letter case and another model each
    // fail.
    QTest::newRow("shown name") << QStringLiteral("VARNOK Tamor") << true;
    QTest::newRow("raw code") << QStringLiteral("PLX68C") << false;
    QTest::newRow("other case") << QStringLiteral("varnok tamor") << false;
    QTest::newRow("other model") << QStringLiteral("VARNOK Sorel") << false;
}

void TestDiscovery::findDeviceMatchesModelName()
{
    QFETCH(QString, wanted);
    QFETCH(bool, found);
    DeviceHandle handle;
    QCOMPARE(DeviceDiscovery::findDevice(wanted, &handle), found);
    // The handle is set only when the lookup succeeds, and stays null otherwise.
    QCOMPARE(handle != nullptr, found);
}

void TestDiscovery::findDeviceSkipsSilentAndWrongKeyboards()
{
    // The default keyboard stays silent. Two added keyboards also fail the lookup: one answers
    // with another code and one with wrong leading bytes. Only the last one added can match.
    failIdentify(VirtualTransport::keyboard(), Kind::NoReply);
    auto other = m_transport->addKeyboard(QStringLiteral("SOREL1"));
    auto wrong = m_transport->addKeyboard(QStringLiteral("PLX68C"));
    failIdentify(wrong.get(), Kind::WrongLeadingBytes);
    auto wanted = m_transport->addKeyboard(QStringLiteral("PLX68C"), 0xC5D9, 0x4001, PathStyle::Hidraw);

    DeviceHandle handle;
    QVERIFY(DeviceDiscovery::findDevice(QStringLiteral("VARNOK Tamor"), &handle));
    // The handle kept is the keyboard that answered: a report on it reaches that one.
    const int before = wanted->reports().size();
    // A 65-byte report sent through the returned handle. Only the matching keyboard's report count
    // should grow.
    const unsigned char identify[65] = {0, 0x03, 0x01, 0x90};
    QCOMPARE(handle->write(identify, sizeof identify), 65);
    QCOMPARE(wanted->reports().size(), before + 1);
    // The keyboard with another code got only its single identify and nothing more.
    QCOMPARE(other->reports().size(), 1);
}

// A silent interface listed before the keyboard is waited out by a search, not again by every
// download that follows it.
void TestDiscovery::findDeviceAsksTheKnownKeyboardFirst()
{
    VirtualKeyboard *silent = VirtualTransport::keyboard();
    failIdentify(silent, Kind::NoReply);
    auto wanted = m_transport->addKeyboard(QStringLiteral("PLX68C"));
    // A full search asks every interface, in table order.
    QCOMPARE(names(DeviceDiscovery::searchDevice()), QStringList({QStringLiteral("VARNOK Tamor")}));
    // The search has asked the silent interface once, which costs one timeout.
    QCOMPARE(silent->reportCount(Exchange::Identify), 1);

    DeviceHandle handle;
    for (int download = 0; download < 2; ++download) {
        QVERIFY(DeviceDiscovery::findDevice(QStringLiteral("VARNOK Tamor"), &handle));
        // Releases the handle so the next lookup starts without an open device.
        handle.reset();
    }
    QCOMPARE(silent->reportCount(Exchange::Identify), 1);
    // The known keyboard was asked three times: once by the search and once by each lookup. The
    // silent one was not asked again.
    QCOMPARE(wanted->reportCount(Exchange::Identify), 3);

    // Once the known keyboard stops answering, the others are asked again.
    failIdentify(wanted.get(), Kind::NoReply);
    // With the known keyboard now silent too, the lookup asks the others again, so the silent
    // keyboard's count rises to 2.
    QVERIFY(!DeviceDiscovery::findDevice(QStringLiteral("VARNOK Tamor"), &handle));
    QCOMPARE(silent->reportCount(Exchange::Identify), 2);
}

void TestDiscovery::unpluggedKeyboardIsNotFound()
{
    // An unplugged keyboard gives neither a handle nor a search result.
    VirtualTransport::keyboard()->setPlugged(false);
    DeviceHandle handle;
    QVERIFY(!DeviceDiscovery::findDevice(QStringLiteral("VARNOK Tamor"), &handle));
    QVERIFY(!handle);
    QVERIFY(DeviceDiscovery::searchDevice().isEmpty());
}

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
