/*
 * Tests Compiler::compile, which turns a Project (profiles with four key layers and ten lighting
 * settings, the P1 to P3 download slots, lamps) together with macros and a Matching layout into a
 * fixed-size DownloadImage. Small helpers build minimal inputs, and keyRecordAt finds a 4-byte key
 * record from a download position, a layer and a key index. Every expectation is read at an offset
 * built from DownloadImage's constants, so a layout change in the image shows up as a byte
 * mismatch. The refusal cases check that bad input gives exactly one refusal, an all-zero image,
 * and leaves the QByteArray overload's output as it was.
 */
#include "compiler/compiler.h"
#include "compiler/downloadimage.h"
#include "compiler/lightingtables.h"
#include "testsupport.h"

#include <QtTest>

// Key records, macros, Windows-lock and lamp records and the refusals, checked as the bytes the
// keyboard would receive.

namespace {

// Thin wrapper over TestSupport::assignment; repeat is 1 unless a macro test asks for more.
Keyboard key(int index, int mode, int module, const QString &value, int repeat = 1)
{
    return TestSupport::assignment(index, mode, module, value, repeat);
}

// Colour 1 is red and colour 2 green, so an untouched preset shows up in a lighting record as
// 255,0,0,0,255,0.
LightSetting light(int index, int state, int mode)
{
    LightSetting setting;
    setting.setIndex(index);
    setting.setState(state);
    setting.setMode(mode);
    setting.setRgb1(QColor(255, 0, 0));
    setting.setRgb2(QColor(0, 255, 0));
    return setting;
}

// The map becomes layer 1 only; other layers are set with setLayer by the tests that need them.
Profile profile(int index, const QMap<int, Keyboard> &key1 = {})
{
    Profile p;
    p.setIndex(index);
    p.setName(QStringLiteral("Profile%1").arg(index));
    p.setKey1(key1);
    return p;
}

// By default profile 1 sits in P1, so it lands at download position 0, and with lamp size 0 the
// lamp record carries only its leading four bytes.
Project project(const QList<Profile> &profiles, int p1 = 1, int p2 = 0, int p3 = 0)
{
    Project p;
    p.setDevice(QStringLiteral("TEST"));
    p.setProfiles(profiles);
    p.setP1(p1);
    p.setP2(p2);
    p.setP3(p3);
    p.setLampSize(0);
    return p;
}

Macro macro(int index, const QList<MacroEvent> &events)
{
    Macro m;
    m.setIndex(index);
    m.setName(QStringLiteral("Macro%1").arg(index));
    m.setEvents(events);
    return m;
}

MacroEvent macroEvent(int delay, const char *type, int code, const char *state)
{
    return MacroEvent(delay, QLatin1String(type), QString(), code, QLatin1String(state));
}

// Each value is cast to char, so only its low byte is kept.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(static_cast<char>(value));
    return result;
}

// The four leading bytes that open the win-lock, lamp and lighting records the tests expect.
QByteArray magic()
{
    return bytes({0x78, 0x56, 0x34, 0x12});
}

CompileResult compile(const Project &p, const QList<Macro> &macros = {}, const Matching &m = {})
{
    Compiler compiler;
    return compiler.compile(p, m, macros);
}

// Each layer is a 768-byte table of 192 keys at 4 bytes; for example position 0, layer 2, key 5 is
// read at profileBlockOffset(0) + 768 + 20.
QByteArray keyRecordAt(const CompileResult &result, int position, int layer, int index)
{
    return result.image.mid(DownloadImage::profileBlockOffset(position) + (layer - 1) * 768 + 4 * index, 4);
}

} // namespace

// Needed for QFETCH of Project and QList<Macro> in refusals.
Q_DECLARE_METATYPE(Project)
Q_DECLARE_METATYPE(QList<Macro>)

class TestCompiler : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a key's mode, module, value and repeat, and the record it must produce at key
    // 17 of layer 1.
    void keyRecord_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QByteArray>("record");

        QTest::newRow("volume up") << 4 << 3 << "233" << 1 << bytes({0x03, 0, 0xE9, 0});
        // Value 300 keeps only 300 & 0xFF, which is 44 or 0x2C.
        QTest::newRow("multimedia keeps low 8 bits") << 4 << 3 << "300" << 1 << bytes({0x03, 0, 0x2C, 0});
        QTest::newRow("left click") << 5 << 11 << "1" << 1 << bytes({0x0B, 0, 0x01, 0});
        QTest::newRow("scroll down") << 5 << 11 << "0" << 1 << bytes({0x0B, 1, 0, 0});
        QTest::newRow("scroll up") << 5 << 11 << "128" << 1 << bytes({0x0B, 0, 0x80, 0});
        QTest::newRow("brightness up") << 8 << 32 << "3" << 1 << bytes({0x20, 0x03, 0, 0});
        QTest::newRow("win-lock key") << 9 << 7 << "1,0,0,1" << 1 << bytes({0x07, 0x01, 0, 0});
        QTest::newRow("Fn1") << 7 << 0 << "1" << 1 << bytes({0x01, 0, 0, 0});
        QTest::newRow("Fn2") << 7 << 0 << "2" << 1 << bytes({0x02, 0, 0, 0});
        QTest::newRow("TAP") << 10 << 0 << "1" << 1 << bytes({0x10, 0, 0, 0});
        QTest::newRow("key A") << 1 << 0 << "65" << 1 << bytes({0, 0, 0x04, 0});
        QTest::newRow("keypad Enter") << 1 << 4 << "108" << 1 << bytes({0, 0, 0x58, 0});
        // The same value 220 yields 0x31 in module 1 but 0x32 in module 6, so the module takes
        // part in the lookup.
        QTest::newRow("backslash row") << 1 << 1 << "220" << 1 << bytes({0, 0, 0x31, 0});
        QTest::newRow("Non-US # among language keys") << 1 << 6 << "220" << 1 << bytes({0, 0, 0x32, 0});
        QTest::newRow("unknown key") << 1 << 0 << "999" << 1 << bytes({0, 0, 0, 0});
        QTest::newRow("value not a number") << 1 << 0 << "A" << 1 << bytes({0, 0, 0, 0});
        // The two modifiers land as bits 0x03 in byte 1 and A in byte 2, with the same code as the
        // plain "key A" row.
        QTest::newRow("Ctrl+Shift+A") << 2 << 0 << "162,160,65" << 1 << bytes({0, 0x03, 0x04, 0});
        QTest::newRow("Shift+ISO #~") << 2 << 6 << "160,220" << 1 << bytes({0, 0x02, 0x32, 0});
        QTest::newRow("Shift+backslash") << 2 << 0 << "160,220" << 1 << bytes({0, 0x02, 0x31, 0});
        QTest::newRow("right modifiers") << 2 << 0 << "163,165,92,66" << 1 << bytes({0, 0xD0, 0x05, 0});
        QTest::newRow("modifiers only") << 2 << 0 << "162,160" << 1 << bytes({0, 0x03, 0, 0});
        // Of two plain keys the later one, 66, fills byte 2; 162 still adds its modifier bit.
        QTest::newRow("last plain key wins") << 2 << 0 << "65,162,66" << 1 << bytes({0, 0x01, 0x05, 0});
        // A lone modifier in module 5 lands in the key byte, unlike the "modifiers only" row where
        // it becomes a bit.
        QTest::newRow("one-key stroke") << 2 << 5 << "162" << 1 << bytes({0, 0, 0xE0, 0});
        QTest::newRow("blank") << 0 << 0 << "65" << 1 << bytes({0, 0, 0, 0});
        QTest::newRow("unknown category") << 11 << 3 << "233" << 1 << bytes({0, 0, 0, 0});
    }

    void keyRecord()
    {
        QFETCH(int, mode);
        QFETCH(int, module);
        QFETCH(QString, value);
        QFETCH(int, repeat);
        QFETCH(QByteArray, record);

        const CompileResult result
            = compile(project({profile(1, {{17, key(17, mode, module, value, repeat)}})}));
        QVERIFY(result.ok());
        // Compared as spaced hex so a failure prints readable bytes; neighbours 16 and 18 must
        // stay zero.
        QCOMPARE(keyRecordAt(result, 0, 1, 17).toHex(' '), record.toHex(' '));
        // Nothing spills into the neighbours.
        QCOMPARE(keyRecordAt(result, 0, 1, 16), QByteArray(4, '\0'));
        QCOMPARE(keyRecordAt(result, 0, 1, 18), QByteArray(4, '\0'));
    }

    // Key l of layer l is set and another key of the same layer stays zero, which shows each layer
    // writes its own 768-byte table.
    void layersGoToTheirTables()
    {
        Profile p = profile(1);
        for (int layer = 1; layer <= 4; ++layer)
            p.setLayer(layer, {{layer, key(layer, 10, 0, QStringLiteral("1"))}});
        const CompileResult result = compile(project({p}));
        for (int layer = 1; layer <= 4; ++layer) {
            QCOMPARE(keyRecordAt(result, 0, layer, layer), bytes({0x10, 0, 0, 0}));
            QCOMPARE(keyRecordAt(result, 0, layer, layer == 1 ? 2 : 1), QByteArray(4, '\0'));
        }
    }

    void macroSlotsFollowFirstUse()
    {
        // Bound 7 first, then 3; 7 again on another key and on another profile.
        Profile first = profile(1,
            {{1, key(1, 3, 1, QStringLiteral("7"), 3)}, {2, key(2, 3, 0, QStringLiteral("3"))},
                {3, key(3, 3, 2, QStringLiteral("7"))}});
        Profile second = profile(2, {{0, key(0, 3, 0, QStringLiteral("3"))}});
        const QList<Macro> macros = {
            macro(7, {macroEvent(0, "key", 65, "down"), macroEvent(1, "key", 65, "up")}),
            macro(3,
                {macroEvent(25, "mouse", 240, "down"), macroEvent(300, "mouse", 241, "up"),
                    macroEvent(0, "mouse", 242, "down"), macroEvent(5, "key", 162, "pressed")}),
            macro(9, {macroEvent(10, "key", 66, "down")}), // bound nowhere: no record
        };
        const CompileResult result = compile(project({first, second}, 1, 2), macros);
        QVERIFY(result.ok());

        // A macro key record is 0x04, the slot, the module and the repeat: macro 7 was bound
        // first, so it takes slot 0, with module 1 and repeat 3.
        QCOMPARE(keyRecordAt(result, 0, 1, 1), bytes({0x04, 0, 1, 3}));
        QCOMPARE(keyRecordAt(result, 0, 1, 2), bytes({0x04, 1, 0, 1}));
        QCOMPARE(keyRecordAt(result, 0, 1, 3), bytes({0x04, 0, 2, 1}));
        // Profile 2 sits in P2, so it is at download position 1, and macro 3 keeps slot 1 there.
        QCOMPARE(keyRecordAt(result, 1, 1, 0), bytes({0x04, 1, 0, 1}));

        // Records in ascending macro index: 3 (slot 1), then 7 (slot 0); nothing after them.
        const int base = DownloadImage::MacroOffset;
        // Each record opens with its slot; events take four bytes, a little-endian delay then the
        // code with 0x80 set for "up".
        QByteArray record3 = bytes({1, 0, // slot
            25, 0, 0x00, 0xF0, // first delay as stored
            0x2C, 0x01, 0x80, 0xF1, // 300 ms
            3, 0, 0x00, 0xF2, // 0 ms raised to 3
            5, 0, 0x00, 0x00}); // unknown state: delay only
        QCOMPARE(result.image.mid(base, record3.size()).toHex(' '), record3.toHex(' '));
        // The rest of macro 3's 512-byte record stays zero, so the unbound macro 9 is not appended
        // after it.
        QCOMPARE(result.image.mid(base + record3.size(), 512 - record3.size()),
            QByteArray(512 - record3.size(), '\0'));
        // Macro 7's second delay of 1 ms is raised to 3 while its first delay of 0 stays as
        // stored.
        QByteArray record7 = bytes({0, 0, 0, 0, 0x00, 0x04, 3, 0, 0x80, 0x04});
        QCOMPARE(result.image.mid(base + 512, record7.size()).toHex(' '), record7.toHex(' '));
        // Two 512-byte records are used and the other 28 of the 30 are zero.
        QCOMPARE(result.image.mid(base + 1024, 28 * 512), QByteArray(28 * 512, '\0'));
    }

    // Macro 4 is bound but missing from the list: it still takes slot 0 by first use, so macro 8
    // gets slot 1, and only macro 8 writes a record.
    void deletedMacroTakesSlotButNoRecord()
    {
        Profile p
            = profile(1, {{1, key(1, 3, 0, QStringLiteral("4"))}, {2, key(2, 3, 0, QStringLiteral("8"))}});
        const CompileResult result = compile(project({p}), {macro(8, {macroEvent(0, "key", 65, "down")})});
        QVERIFY(result.ok());
        QCOMPARE(keyRecordAt(result, 0, 1, 1), bytes({0x04, 0, 0, 1}));
        QCOMPARE(keyRecordAt(result, 0, 1, 2), bytes({0x04, 1, 0, 1}));
        QCOMPARE(result.image.mid(DownloadImage::MacroOffset, 6), bytes({1, 0, 0, 0, 0, 0x04}));
        // The second 512-byte record starts with zero, so nothing was written for macro 4.
        QCOMPARE(result.image.at(DownloadImage::MacroOffset + 512), quint8(0));
    }

    // The target counts slots from 0 for P1; the record is 0x0E and the download position of the
    // profile in that slot.
    void profileSwitching_data()
    {
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<int>("p3");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("record");

        QTest::newRow("P2 packed to position 0") << 0 << 2 << 0 << "1" << bytes({0x0E, 0, 0, 0});
        // Target 2 names P3, which holds profile 3; with P1 and P2 filled it sits at position 2.
        QTest::newRow("P3 at position 2") << 1 << 2 << 3 << "2" << bytes({0x0E, 2, 0, 0});
        // Profile 2 is in P1 and P3; its first position, 0, is used.
        QTest::newRow("same profile twice: first position") << 2 << 1 << 2 << "2" << bytes({0x0E, 0, 0, 0});
        QTest::newRow("empty slot") << 1 << 0 << 0 << "1" << bytes({0, 0, 0, 0});
        QTest::newRow("slot names no profile") << 1 << 5 << 0 << "1" << bytes({0, 0, 0, 0});
        // Target 3 would be a fourth slot, so the key gets an all-zero record.
        QTest::newRow("no such slot") << 1 << 2 << 3 << "3" << bytes({0, 0, 0, 0});
    }

    // Every profile carries the same switching key at index 5; only the one at position 0 is read.
    void profileSwitching()
    {
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(int, p3);
        QFETCH(QString, target);
        QFETCH(QByteArray, record);
        QList<Profile> profiles;
        for (int index = 1; index <= 3; ++index)
            profiles << profile(index, {{5, key(5, 6, 0, target)}});
        const CompileResult result = compile(project(profiles, p1, p2, p3));
        QCOMPARE(keyRecordAt(result, 0, 1, 5), record);
    }

    void downloadPositionsArePacked()
    {
        Profile two = profile(2, {{0, key(0, 7, 0, QStringLiteral("2"))}});
        Profile three = profile(3, {{0, key(0, 10, 0, QStringLiteral("1"))}});
        // p1 names no profile, so profile 2 takes position 0 and profile 3 position 1.
        const CompileResult result = compile(project({two, three}, 9, 2, 3));
        QCOMPARE(keyRecordAt(result, 0, 1, 0), bytes({0x02, 0, 0, 0}));
        QCOMPARE(keyRecordAt(result, 1, 1, 0), bytes({0x10, 0, 0, 0}));
        // With only two profiles downloaded, the third profile block stays zero.
        QCOMPARE(result.image.mid(DownloadImage::profileBlockOffset(2), DownloadImage::ProfileBlockSize),
            QByteArray(DownloadImage::ProfileBlockSize, '\0'));
    }

    // With all three slots empty no profile is downloaded; the image must equal a blank one plus
    // the leading four bytes of the three 64-byte win-lock records and of the lamp record, and
    // lamps of value 0 add nothing.
    void emptySlotsGiveOnlyFixedRecords()
    {
        Project p = project({profile(1, {{0, key(0, 10, 0, QStringLiteral("1"))}})}, 0, 0, 0);
        p.setLampSize(3);
        p.setLamps({LampItem(0, 0), LampItem(1, 0), LampItem(2, 0)});
        const CompileResult result = compile(p);
        QVERIFY(result.ok());
        DownloadImage expected;
        for (int position = 0; position < 3; ++position)
            expected.write(DownloadImage::WinLockOffset + 64 * position, magic());
        expected.write(DownloadImage::LampOffset, magic());
        QVERIFY(result.image == expected);
    }

    void winLockRecord_data()
    {
        // Four comma parts give the win-lock bits; as the three- and five-part rows show, any
        // other count gives 0.
        QTest::addColumn<QStringList>("texts"); // mode-9 values in layer order
        QTest::addColumn<int>("bits");
        QTest::newRow("Windows key and Shift+Tab") << QStringList {QStringLiteral("1,0,0,1")} << 0x0C;
        QTest::newRow("everything") << QStringList {QStringLiteral("1,1,1,1")} << 0x0F;
        QTest::newRow("Alt+Tab") << QStringList {QStringLiteral("0,1,0,0")} << 0x01;
        QTest::newRow("Alt+F4") << QStringList {QStringLiteral("0,0,1,0")} << 0x02;
        QTest::newRow("three parts") << QStringList {QStringLiteral("1,1,1")} << 0;
        QTest::newRow("five parts") << QStringList {QStringLiteral("1,1,1,1,1")} << 0;
        QTest::newRow("later layer wins")
            << QStringList {QStringLiteral("1,1,1,1"), QStringLiteral("0,1,0,0")} << 0x01;
        QTest::newRow("no win-lock key") << QStringList {} << 0;
    }

    // Each text goes on key 9 of its own layer, in order; the record at position 0 is the leading
    // four bytes, one byte of bits and 59 zeros.
    void winLockRecord()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, bits);
        Profile p = profile(1);
        for (int i = 0; i < texts.size(); ++i)
            p.setLayer(i + 1, {{9, key(9, 9, 7, texts.at(i))}});
        const CompileResult result = compile(project({p}));
        QByteArray expected = magic() + bytes({bits});
        expected.append(QByteArray(59, '\0'));
        QCOMPARE(result.image.mid(DownloadImage::WinLockOffset, 64).toHex(' '), expected.toHex(' '));
        // The empty positions carry no options.
        QCOMPARE(result.image.at(DownloadImage::WinLockOffset + 64 + 4), quint8(0));
    }

    // The lamp record holds the list cut to lampSize; a size above the list stops at the list's
    // end, then one zero follows.
    void lampRecord_data()
    {
        QTest::addColumn<int>("lampSize");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QByteArray>("bytesAfterMagic");
        QTest::newRow("five lamps") << 5 << QList<int> {1, 2, 4, 8, 64} << bytes({1, 2, 4, 8, 64, 0});
        QTest::newRow("size below the list") << 2 << QList<int> {16, 32, 4} << bytes({16, 32, 0});
        QTest::newRow("size above the list") << 6 << QList<int> {8} << bytes({8, 0});
        // 28 lamps fill the 4 + 28 = 32-byte record exactly, with no zero after them.
        QTest::newRow("28 lamps fill the record")
            << 28 << QList<int>(QVector<int>(28, 2).toList()) << QByteArray(28, 2);
    }

    void lampRecord()
    {
        QFETCH(int, lampSize);
        QFETCH(QList<int>, values);
        QFETCH(QByteArray, bytesAfterMagic);
        // No profiles and P1 set to 0, so only the fixed records and the lamp record are written.
        Project p = project({}, 0);
        QList<LampItem> lamps;
        for (int i = 0; i < values.size(); ++i)
            lamps << LampItem(i, values.at(i));
        p.setLamps(lamps);
        p.setLampSize(lampSize);
        const CompileResult result = compile(p);
        QVERIFY(result.ok());
        QCOMPARE(result.image.mid(DownloadImage::LampOffset, 4 + bytesAfterMagic.size()),
            magic() + bytesAfterMagic);
        // The 96 bytes after the 32-byte lamp record stay zero in every row.
        QCOMPARE(result.image.mid(DownloadImage::LampOffset + 32, 96), QByteArray(96, '\0'));
    }

    // Settings 0 to 4 are the key-area presets 1 to 5 and 5 to 9 the strip's presets 1 to 5, as
    // the refusal texts below show.
    void lightingRecords()
    {
        Profile p = profile(1);
        QList<LightSetting> lights;
        for (int i = 0; i < 10; ++i)
            lights << light(i, 0, 0);
        lights[1] = light(1, 1, 3); // preset 2: breath
        lights[1].setDirection(1);
        lights[1].setRgb1(QColor(1, 2, 3));
        lights[1].setRgb2(QColor(4, 5, 6));
        lights[6] = light(6, 1, 5); // its strip runs collision
        lights[6].setDirection(0);
        lights[6].setRgb1(QColor(7, 8, 9));
        lights[6].setRgb2(QColor(10, 11, 12));
        lights[4] = light(4, 1, 10); // preset 5: custom; its strip follows the key area
        lights[9] = light(9, 0, 2);
        lights[9].setDirection(1);
        p.setLights(lights);
        const CompileResult result = compile(project({p}));

        const int keyArea = DownloadImage::KeyLightRecordOffset;
        // Two presets are listed, and their colours follow from byte 20 in six-byte pairs: 1 to 6
        // for preset 2, then preset 5's default red and green.
        QByteArray expectedKey = magic() + bytes({2, 0, 3, 1, 0, 10, 0});
        expectedKey.append(QByteArray(20 - expectedKey.size(), '\0'));
        expectedKey += bytes({1, 2, 3, 4, 5, 6, 255, 0, 0, 0, 255, 0});
        expectedKey.append(QByteArray(64 - expectedKey.size(), '\0'));
        QCOMPARE(result.image.mid(keyArea, 64).toHex(' '), expectedKey.toHex(' '));

        // Setting 9 is off, yet strip preset 5 is listed with its mode 2 and direction 1, and its
        // colours follow those of setting 6.
        QByteArray expectedStrip = magic() + bytes({2, 1, 5, 0, 0, 2, 1});
        expectedStrip.append(QByteArray(20 - expectedStrip.size(), '\0'));
        expectedStrip += bytes({7, 8, 9, 10, 11, 12, 255, 0, 0, 0, 255, 0});
        expectedStrip.append(QByteArray(64 - expectedStrip.size(), '\0'));
        QCOMPARE(
            result.image.mid(DownloadImage::StripLightRecordOffset, 64).toHex(' '), expectedStrip.toHex(' '));
    }

    // Every setting is off, so both lighting records carry only the leading bytes and a zero
    // count, yet each preset still writes its tables.
    void disabledPresetsStillWriteTheirTables()
    {
        Profile p = profile(1);
        QList<LightSetting> lights;
        for (int i = 0; i < 10; ++i) {
            LightSetting setting = light(i, 0, i < 5 ? 2 : 1);
            setting.setRibbon({RibItem(QColor(0, 0, 200 + i), QPoint(0, 0))});
            lights << setting;
        }
        p.setLights(lights);
        const CompileResult result = compile(project({p}));
        QByteArray empty = magic() + bytes({0});
        empty.append(QByteArray(59, '\0'));
        QCOMPARE(result.image.mid(DownloadImage::KeyLightRecordOffset, 64), empty);
        QCOMPARE(result.image.mid(DownloadImage::StripLightRecordOffset, 64), empty);
        for (int preset = 1; preset <= 5; ++preset) {
            const int offset = DownloadImage::presetTableOffset(0, preset);
            // 765 is entry 255 at 3 bytes; each ribbon is one blue colour of 200 + i, so preset p
            // reads 200 + p - 1 in the key part and 200 + p + 4 in the strip part, 768 bytes on.
            QCOMPARE(result.image.mid(offset + 765, 3), bytes({0, 0, 200 + preset - 1}));
            QCOMPARE(result.image.mid(offset + 768 + 765, 3), bytes({0, 0, 200 + preset + 4}));
        }
    }

    void presetTablesFollowTheModes()
    {
        Matching matching;
        matching.setWidth(100);
        matching.setHeight(50);
        LayoutKey k;
        k.setIndex(7);
        k.setX(10);
        k.setY(25);
        matching.setKeys({k});

        // A ramp whose colour at list position i is (i, 0, 0).
        const QList<RibItem> ramp
            = {RibItem(QColor(0, 0, 0), QPoint(0, 0)), RibItem(QColor(255, 0, 0), QPoint(255, 0))};
        Profile p = profile(1);
        QList<LightSetting> lights;
        for (int i = 0; i < 10; ++i) {
            LightSetting setting = light(i, 1, 2);
            setting.setRibbon(ramp);
            lights << setting;
        }
        lights[0].setMode(6); // laser, width 2: every third colour
        lights[0].setWidth(2);
        lights[1].setMode(10); // custom key colours
        lights[1].setKeys({LightItem(7, QColor(9, 8, 7))});
        lights[2].setMode(1); // wave, right to left
        lights[3].setMode(0); // radar around (100, 25), clockwise
        lights[3].setCenter(QPoint(100, 25));
        lights[5].setMode(3); // strip snack, width 4: every colour
        lights[5].setWidth(4);
        lights[6].setMode(6); // strip custom
        lights[6].setKeys({LightItem(2, QColor(1, 2, 3))});
        lights[7].setMode(1); // strip breath ignores its width
        lights[7].setWidth(0);
        p.setLights(lights);
        const CompileResult result = compile(project({p}), {}, matching);
        QVERIFY(result.ok());

        // Part 0 is the key table, part 1 the strip table and part 2 the one-byte-per-key
        // geometry, each entry 3 colour bytes.
        const auto table = [&](int preset, int part, int entry) {
            return result.image.mid(DownloadImage::presetTableOffset(0, preset) + part * 768 + 3 * entry, 3);
        };
        // Laser width 2 gives entry k the colour of ramp position 3k: 1 gives 3, 84 gives 252, and
        // entry 85 stays zero.
        QCOMPARE(table(1, 0, 1), bytes({3, 0, 0}));
        QCOMPARE(table(1, 0, 84), bytes({252, 0, 0}));
        QCOMPARE(table(1, 0, 85), bytes({0, 0, 0}));
        // Only custom key 7 gets its colour; key 6 stays zero.
        QCOMPARE(table(2, 0, 7), bytes({9, 8, 7}));
        QCOMPARE(table(2, 0, 6), bytes({0, 0, 0}));
        QCOMPARE(table(1, 1, 255), bytes({255, 0, 0}));
        QCOMPARE(table(2, 1, 2), bytes({1, 2, 3}));
        QCOMPARE(table(3, 1, 200), bytes({200, 0, 0}));

        const int geometry = 2 * 768;
        // Wave from the right edge: 90 px of 100 are 229.5.
        QCOMPARE(result.image.at(DownloadImage::presetTableOffset(0, 3) + geometry + 7), quint8(229));
        // Radar: the key lies straight left of the centre, 270 degrees round: 191, reversed.
        QCOMPARE(result.image.at(DownloadImage::presetTableOffset(0, 4) + geometry + 7), quint8(255 - 191));
        // The laser preset writes no geometry: its 192 bytes, one per key, stay zero.
        QCOMPARE(
            result.image.mid(DownloadImage::presetTableOffset(0, 1) + geometry, 192), QByteArray(192, '\0'));
    }

    // Each row has one bad input, the refusal kind and the exact text it must give.
    void refusals_data()
    {
        QTest::addColumn<Project>("input");
        QTest::addColumn<QList<Macro>>("macros");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");

        {
            // P1 is 4 so profile 4 is downloaded; its key sits in layer 3 at index 192, one past
            // the last key.
            Project p = project({profile(4)}, 4);
            Profile pr = p.profiles().first();
            pr.setKey3({{192, key(192, 1, 0, QStringLiteral("65"))}});
            p.setProfiles({pr});
            QTest::newRow("key index 192")
                << p << QList<Macro>() << int(CompileRefusal::KeyIndexOutOfRange)
                << "Profile 4, layer 3: key 192 has no place in the keyboard (keys 0 to 191).";
        }
        {
            Profile pr = profile(1);
            pr.setKey1({{-1, key(-1, 10, 0, QStringLiteral("1"))}});
            QTest::newRow("negative key index")
                << project({pr}) << QList<Macro>() << int(CompileRefusal::KeyIndexOutOfRange)
                << "Profile 1, layer 1: key -1 has no place in the keyboard (keys 0 to 191).";
        }
        {
            Profile pr = profile(2);
            LightSetting custom = light(1, 1, 10);
            // Position 255 is taken; only 256 is refused, so the row still expects one refusal.
            custom.setKeys({LightItem(255, Qt::red), LightItem(256, Qt::red)});
            pr.setLights({custom});
            QTest::newRow("colour index 256")
                << project({pr}, 2) << QList<Macro>() << int(CompileRefusal::ColorKeyOutOfRange)
                << "Profile 2, lighting preset 2 (Key Area): the custom color of "
                   "position 256 has no place in the color table (positions 0 to 255).";
        }
        {
            Profile pr = profile(1);
            LightSetting strip = light(7, 1, 0);
            strip.setWidth(5);
            pr.setLights({strip});
            QTest::newRow("strip width 5")
                << project({pr}) << QList<Macro>() << int(CompileRefusal::WidthOutOfRange)
                << "Profile 1, lighting preset 3 (Light Strip): width 5 is outside 0 to 4.";
        }
        {
            Profile pr = profile(1);
            QMap<int, Keyboard> keys;
            QList<Macro> macros;
            // Each of 31 keys binds its own macro, one more than the 30 slots.
            for (int i = 1; i <= 31; ++i) {
                keys.insert(i, key(i, 3, 0, QString::number(i)));
                macros << macro(i, {macroEvent(0, "key", 65, "down")});
            }
            pr.setKey1(keys);
            QTest::newRow("31 macros") << project({pr}) << macros << int(CompileRefusal::TooManyMacros)
                                       << "31 macros are assigned to keys, but the keyboard holds at most 30.";
        }
        {
            QList<MacroEvent> events;
            for (int i = 0; i < 128; ++i)
                events << macroEvent(10, "key", 65, i % 2 ? "up" : "down");
            QTest::newRow("128 events")
                << project({profile(1, {{1, key(1, 3, 0, QStringLiteral("6"))}})})
                << QList<Macro> {macro(6, events)} << int(CompileRefusal::TooManyMacroEvents)
                << "Macro 6 has 128 events, but the keyboard holds at most 127 per macro.";
        }
        {
            // 70000 does not fit the two bytes a macro delay takes in a record.
            QTest::newRow("delay of 70 s")
                << project({profile(1, {{1, key(1, 3, 0, QStringLiteral("2"))}})})
                << QList<Macro> {macro(
                       2, {macroEvent(0, "key", 65, "down"), macroEvent(70000, "key", 65, "up")})}
                << int(CompileRefusal::MacroDelayOutOfRange)
                << "Macro 2, event 2: a delay of 70000 ms is outside 0 to 65535 ms.";
        }
        {
            Project p = project({profile(1)});
            QList<LampItem> lamps;
            for (int i = 0; i < 29; ++i)
                lamps << LampItem(i, 1);
            p.setLamps(lamps);
            p.setLampSize(29);
            // 29 lamps need 33 bytes where the lamp record holds 4 + 28.
            QTest::newRow("29 lamps") << p << QList<Macro>() << int(CompileRefusal::TooManyLamps)
                                      << "The project has 29 indicator lamps, but the keyboard holds at most 28.";
        }
    }

    void refusals()
    {
        QFETCH(Project, input);
        QFETCH(QList<Macro>, macros);
        QFETCH(int, kind);
        QFETCH(QString, text);

        Compiler compiler;
        const CompileResult result = compiler.compile(input, Matching(), macros);
        QVERIFY(!result.ok());
        QCOMPARE(result.refusals.size(), 1);
        QCOMPARE(int(result.refusals.first().kind), kind);
        QCOMPARE(result.refusals.first().text(), text);
        // A refused compile leaves the image all zero.
        QVERIFY(result.image == DownloadImage());

        QByteArray out = QByteArrayLiteral("untouched");
        // The QByteArray overload must report the refusal and leave out as it was.
        QVERIFY(!Compiler().compile(input, Matching(), macros, out));
        QCOMPARE(out, QByteArrayLiteral("untouched"));
    }

    // Key 200 lies beyond the 192 keys; radar and wave each need its place and are each refused
    // once, while mode 2 of preset 3 needs none.
    void geometryOfKeysBeyondTheTableIsRefused()
    {
        Matching matching;
        matching.setWidth(100);
        matching.setHeight(100);
        LayoutKey far;
        far.setIndex(200);
        matching.setKeys({far});
        Profile pr = profile(1);
        pr.setLights({light(0, 1, 0), light(1, 1, 1), light(2, 1, 2)});
        Compiler compiler;
        const CompileResult result = compiler.compile(project({pr}), matching, {});
        // Radar of preset 1 and wave of preset 2 both need the key; preset 3 does not.
        QCOMPARE(result.refusals.size(), 2);
        QCOMPARE(result.refusals.at(0).kind, CompileRefusal::GeometryKeyOutOfRange);
        QCOMPARE(result.refusals.at(1).preset, 2);
    }

    void bytesOverloadFillsOut()
    {
        QByteArray out;
        QVERIFY(Compiler().compile(project({profile(1)}), Matching(), {}, out));
        // out is filled to the full image size, with profile 1's win-lock record at position 0.
        QCOMPARE(out.size(), DownloadImage::Size);
        QCOMPARE(out.mid(DownloadImage::WinLockOffset, 4), magic());
    }

    void imageChunks()
    {
        QByteArray data(DownloadImage::Size, '\0');
        // Byte i holds i / 32 cut to its low byte, so chunk n is 32 bytes of n.
        for (int i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i / 32);
        const DownloadImage image(data);
        QCOMPARE(image.chunk(3), QByteArray(32, 3));
        // Page 2, chunk 5 is chunk 2 * 16 + 5 = 37, since a 512-byte page holds 16 chunks.
        QCOMPARE(image.chunk(2, 5), QByteArray(32, static_cast<char>(2 * 16 + 5)));
        QCOMPARE(image.page(99), data.right(512));
        // The image has 1,600 chunks and 100 pages, so index 1600 and chunk 16 of a page both give
        // an empty array.
        QVERIFY(image.chunk(1600).isEmpty());
        QVERIFY(image.chunk(0, 16).isEmpty());
        // A short array leaves the rest zero; a long one is cut.
        QCOMPARE(DownloadImage(QByteArray(10, 1)).at(10), quint8(0));
        QCOMPARE(DownloadImage(QByteArray(60000, 1)).bytes().size(), DownloadImage::Size);
    }
};

QTEST_GUILESS_MAIN(TestCompiler)
#include "tst_compiler.moc"
