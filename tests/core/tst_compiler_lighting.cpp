/*
 * Checks the LightingTables generators against values worked out by hand. gradientTable turns
 * ribbon stops into a 768-byte table of 256 RGB entries, and its spread argument keeps only every
 * nth colour. keyColorTable places per-key colours in the same 768-byte layout. radarTable and
 * waveTable give one byte per key, 192 in all, from a LightSetting and the key positions of a
 * Matching. previewFrame is the presetTables output followed by a 32-byte header built from the
 * two settings.
 */
#include "compiler/lightingtables.h"

#include <QtTest>

// The lighting table generators, with values worked out by hand on tiny layouts.

namespace {

// The stop's position on the bar is its x; y is fixed at 0, and every expected value below is
// worked out from x alone.
RibItem stop(int x, int r, int g, int b)
{
    return RibItem(QColor(r, g, b), QPoint(x, 0));
}

// Raw bytes in table order (red, green, blue), so a comparison with colorAt matches byte for byte;
// values above 127 become negative chars, but the bytes themselves stay equal.
QByteArray rgb(int r, int g, int b)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(r)).append(static_cast<char>(g)).append(static_cast<char>(b));
    return bytes;
}

// Each entry takes three bytes, so entry 2 is bytes 6 to 8; reading past the end gives a shorter
// array, which fails the comparison instead of crashing.
QByteArray colorAt(const QByteArray &table, int entry)
{
    return table.mid(3 * entry, 3);
}

LayoutKey layoutKey(int index, int x, int y)
{
    LayoutKey key;
    key.setIndex(index);
    key.setX(x);
    key.setY(y);
    return key;
}

// 100 x 50 picture with keys at the places the expected values below were worked out for.
Matching smallLayout()
{
    // Keys 5 and 6 lie left of the picture to give distances beyond the bar, and key 191 on the
    // right edge is the last entry of a 192-byte table.
    Matching matching;
    matching.setWidth(100);
    matching.setHeight(50);
    matching.setKeys({layoutKey(0, 0, 25), layoutKey(1, 50, 25), layoutKey(2, 10, 25), layoutKey(3, 50, 0),
        layoutKey(4, 50, 50), layoutKey(5, -60, 25), layoutKey(6, -50, 25), layoutKey(191, 100, 25)});
    return matching;
}

// mode is passed as each test needs it (0 with radarTable, 1 with waveTable, 10 in previewFrame);
// the default centre is the middle of the 100 x 50 smallLayout.
LightSetting keyArea(int mode, int direction, int width = 0, QPoint center = QPoint(50, 25))
{
    LightSetting setting;
    setting.setMode(mode);
    setting.setDirection(direction);
    setting.setWidth(width);
    setting.setCenter(center);
    return setting;
}

} // namespace

// Registers QList<RibItem> as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(QList<RibItem>)

class TestCompilerLighting : public QObject
{
    Q_OBJECT

private slots:
    // A single stop at 100 fills entries before it, because the first colour is repeated up to its
    // position, and entries after it, because the last colour is held; 768 is 256 entries of 3
    // bytes.
    void oneStopFillsEveryColour()
    {
        const QByteArray table = LightingTables::gradientTable(2, {stop(100, 255, 0, 0)}, 5);
        QCOMPARE(table.size(), 768);
        for (int entry = 0; entry < 256; ++entry)
            QCOMPARE(colorAt(table, entry), rgb(255, 0, 0));
    }

    void interpolation_data()
    {
        QTest::addColumn<QList<RibItem>>("stops");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QByteArray>("color");

        // Red falls by 20 a step while green rises by 9; blue stays.
        const QList<RibItem> mixed = {stop(0, 200, 0, 50), stop(10, 0, 90, 50)};
        QTest::newRow("start") << mixed << 0 << rgb(200, 0, 50);
        // Entry 3 gives red 200 - 3 * 20 = 140 and green 3 * 9 = 27.
        QTest::newRow("falling and rising") << mixed << 3 << rgb(140, 27, 50);
        QTest::newRow("one before the stop") << mixed << 9 << rgb(20, 81, 50);
        QTest::newRow("the stop, then held") << mixed << 10 << rgb(0, 90, 50);
        QTest::newRow("held to the end") << mixed << 255 << rgb(0, 90, 50);

        // 255 / 7 = 36.43 a step, truncated after subtracting.
        const QList<RibItem> falling = {stop(0, 255, 0, 0), stop(7, 0, 0, 0)};
        // 255 - 36.43 = 218.57 truncates to 218; entry 4 gives 255 - 145.71 = 109.29, so 109;
        // entry 6 gives 255 - 218.57 = 36.43, so 36.
        QTest::newRow("falling fraction 1") << falling << 1 << rgb(218, 0, 0);
        QTest::newRow("falling fraction 4") << falling << 4 << rgb(109, 0, 0);
        QTest::newRow("falling fraction 6") << falling << 6 << rgb(36, 0, 0);

        // 10 / 6 held in single precision is 1.6666666; three steps in single precision make
        // exactly 5 (widened to double they would make 4.9999998 and truncate to 4).
        QTest::newRow("single precision")
            << QList<RibItem> {stop(0, 0, 0, 0), stop(6, 10, 0, 0)} << 3 << rgb(5, 0, 0);

        // The first stop's colour is repeated up to its position.
        QTest::newRow("before the first stop")
            << QList<RibItem> {stop(40, 0, 0, 255), stop(50, 0, 0, 0)} << 39 << rgb(0, 0, 255);
        // A last stop at 256 replaces the final colour.
        QTest::newRow("last stop at 256")
            << QList<RibItem> {stop(0, 0, 0, 0), stop(256, 0, 255, 0)} << 255 << rgb(0, 255, 0);
        // Green rises by 255 / 256 = 0.996 a step, so entry 254 gets 253.0 and truncates to 253.
        QTest::newRow("last stop at 256, before it")
            << QList<RibItem> {stop(0, 0, 0, 0), stop(256, 0, 255, 0)} << 254 << rgb(0, 253, 0);
    }

    // Every row uses mode 2 and spread 5, the spread that keeps all 256 colours, so the entry
    // index is the bar position.
    void interpolation()
    {
        QFETCH(QList<RibItem>, stops);
        QFETCH(int, entry);
        QFETCH(QByteArray, color);
        QCOMPARE(colorAt(LightingTables::gradientTable(2, stops, 5), entry), color);
    }

    // count is 256 / step truncated. Spread 1 gives 256 / 5 = 51 kept colours, so the last kept
    // one is position 250, not 255.
    void spread_data()
    {
        QTest::addColumn<int>("spread");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::newRow("1: every fifth") << 1 << 5 << 51;
        QTest::newRow("2: every fourth") << 2 << 4 << 64;
        QTest::newRow("3: every third") << 3 << 3 << 85;
        QTest::newRow("4: every second") << 4 << 2 << 128;
        QTest::newRow("5: all") << 5 << 1 << 256;
    }

    void spread()
    {
        QFETCH(int, spread);
        QFETCH(int, step);
        QFETCH(int, count);
        // Red equals the list position: 0 at 0 rising by 1 to 255.
        const QList<RibItem> ramp = {stop(0, 0, 0, 0), stop(255, 255, 0, 0)};
        const QByteArray table = LightingTables::gradientTable(2, ramp, spread);
        for (int entry = 0; entry < count; ++entry)
            QCOMPARE(colorAt(table, entry), rgb(entry * step, 0, 0));
        // The entries after the kept colours stay zero, so the table is still 768 bytes long.
        QCOMPARE(table.mid(3 * count), QByteArray(768 - 3 * count, '\0'));
    }

    // Mode 9 keeps only eight colours even at spread 1: positions 0, 32, ..., 224, leaving 768 -
    // 24 = 744 zero bytes.
    void typingSpeedTakesEightColours()
    {
        const QList<RibItem> ramp = {stop(0, 0, 0, 0), stop(255, 255, 0, 0)};
        const QByteArray table = LightingTables::gradientTable(9, ramp, 1);
        for (int entry = 0; entry < 8; ++entry)
            QCOMPARE(colorAt(table, entry), rgb(entry * 32, 0, 0));
        QCOMPARE(table.mid(24), QByteArray(768 - 24, '\0'));
    }

    // Every stop is (9, 9, 9), so the colours column is the number of leading entries that must
    // match it; everything after them must be zero.
    void shortAndEmptyLists_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<RibItem>>("stops");
        QTest::addColumn<int>("spread");
        QTest::addColumn<int>("colours"); // non-zero entries expected at the start

        // Stops out of order: 0..100 and 50..256 (the backward span adds nothing) = 306 colours,
        // of which the table keeps the first 256.
        const QList<RibItem> backwards = {stop(0, 9, 9, 9), stop(100, 9, 9, 9), stop(50, 9, 9, 9)};
        QTest::newRow("backward span, all colours") << 2 << backwards << 5 << 256;
        // An empty stop list gives an all-zero table of the usual size rather than a shorter one.
        QTest::newRow("no stops") << 2 << QList<RibItem>() << 5 << 0;
        // Spread 6 lies outside 1 to 5, and the table stays all zero even though a stop is given.
        QTest::newRow("spread 6") << 2 << QList<RibItem> {stop(0, 9, 9, 9)} << 6 << 0;
        // A stop far beyond the bar must neither hang nor overflow the table.
        QTest::newRow("stop at two billion")
            << 2 << QList<RibItem> {stop(0, 9, 9, 9), stop(2000000000, 9, 9, 9)} << 1 << 256;
    }

    void shortAndEmptyLists()
    {
        QFETCH(int, mode);
        QFETCH(QList<RibItem>, stops);
        QFETCH(int, spread);
        QFETCH(int, colours);
        const QByteArray table = LightingTables::gradientTable(mode, stops, spread);
        QCOMPARE(table.size(), 768);
        for (int entry = 0; entry < colours; ++entry)
            QCOMPARE(colorAt(table, entry), rgb(9, 9, 9));
        QCOMPARE(table.mid(3 * colours), QByteArray(768 - 3 * colours, '\0'));
    }

    // LightItem indices 0 and 255 land on their own entries. Indices 256 and -1 lie outside 0..255
    // and are dropped, so bytes 3 to 764 (entries 1 to 254) stay zero.
    void keyColours()
    {
        const QByteArray table
            = LightingTables::keyColorTable({LightItem(0, QColor(1, 2, 3)), LightItem(255, QColor(4, 5, 6)),
                LightItem(256, QColor(7, 8, 9)), LightItem(-1, QColor(7, 8, 9))});
        QCOMPARE(table.size(), 768);
        QCOMPARE(colorAt(table, 0), rgb(1, 2, 3));
        QCOMPARE(colorAt(table, 255), rgb(4, 5, 6));
        QCOMPARE(table.mid(3, 762), QByteArray(762, '\0'));
    }

    // A counter-clockwise value is the clockwise angle from straight up times 255 / 360,
    // truncated: left is 270 * 255 / 360 = 191.25, so 191, and upper right is 31.875, so 31.
    // Clockwise is 255 minus that, so left becomes 64.
    void radar_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("center");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("values");
        // Around (10, 10): above 0 degrees, left 270, right 90, below 180, upper right 45.
        QTest::newRow("counter-clockwise")
            << 1 << QPoint(10, 10) << QList<int> {0, 1, 2, 3, 4} << QList<int> {0, 191, 63, 127, 31};
        QTest::newRow("clockwise") << 0 << QPoint(10, 10) << QList<int> {0, 1, 2, 3, 4}
                                   << QList<int> {255, 64, 192, 128, 224};
    }

    void radar()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, center);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, values);
        // No width or height is set, because the radar values depend only on the angle around the
        // centre.
        Matching matching;
        // Key 192 lies past the 192-byte table (indices 0 to 191) and must not be written
        // anywhere.
        matching.setKeys({layoutKey(0, 10, 0), layoutKey(1, 0, 10), layoutKey(2, 20, 10),
            layoutKey(3, 10, 20), layoutKey(4, 20, 0), layoutKey(192, 0, 0)});
        const QByteArray table = LightingTables::radarTable(keyArea(0, direction, 0, center), matching);
        QCOMPARE(table.size(), 192);
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(quint8(table.at(keys.at(i))), quint8(values.at(i)));
        // Bytes 5 to 191 (187 bytes) belong to keys not in the layout and stay zero.
        QCOMPARE(table.mid(5), QByteArray(187, '\0'));
    }

    void wave_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");

        // From the right edge (100, 25); 255 / 100 is not exact in binary, so 100 px give 254.
        QTest::newRow("right edge, far key") << 0 << 0 << 0 << 254;
        QTest::newRow("right edge, middle") << 0 << 0 << 1 << 127;
        // Key 2 at x 10 is 90 px away: 229.5, truncated to 229.
        QTest::newRow("right edge, 90 px") << 0 << 0 << 2 << 229;
        QTest::newRow("right edge, on it") << 0 << 0 << 191 << 0;
        // Key 5 at x -60 is 160 px away, which gives 408; past 255 the value folds back to 408 -
        // 255 = 153.
        QTest::newRow("right edge, beyond: 408 - 255") << 0 << 0 << 5 << 153;
        // 229.5 / 1.4 = 163.9, truncated to 163.
        QTest::newRow("width 2 divides by 1.4") << 0 << 2 << 2 << 163;
        // Key 2 is 10 px from the left edge: 25.5, so 25.
        QTest::newRow("left edge") << 1 << 0 << 2 << 25;
        // The vertical directions scale by the height of 50, so key 3 at (50, 0), 50 px from the
        // bottom, again comes out just under 255.
        QTest::newRow("bottom edge (50, 50)") << 4 << 0 << 3 << 254;
        QTest::newRow("bottom edge, on it") << 4 << 0 << 4 << 0;
        QTest::newRow("top edge (50, 0)") << 5 << 0 << 1 << 127;
        // Around the centre (50, 25), on half the diagonal of 111.8.
        QTest::newRow("gather, 50 px") << 3 << 0 << 0 << 228;
        QTest::newRow("gather, 40 px") << 3 << 0 << 2 << 182;
        // Spreading gives the gather value reversed: 255 - 182 = 73.
        QTest::newRow("spread reverses") << 2 << 0 << 2 << 73;
        QTest::newRow("spread, centre") << 2 << 0 << 1 << 255;
        // Key 6 at (-50, 25) is 100 px from the centre.
        QTest::newRow("spread, beyond: 255 - (456 - 255)") << 2 << 0 << 6 << 54;
        QTest::newRow("unknown direction") << 6 << 0 << 2 << 0;
    }

    void wave()
    {
        QFETCH(int, direction);
        QFETCH(int, width);
        QFETCH(int, key);
        QFETCH(int, value);
        // Every row uses smallLayout and keyArea's default centre (50, 25).
        const QByteArray table = LightingTables::waveTable(keyArea(1, direction, width), smallLayout());
        QCOMPARE(table.size(), 192);
        QCOMPARE(quint8(table.at(key)), quint8(value));
    }

    // With zero width and height, every direction from 0 to 5 yields 192 zero bytes instead of
    // dividing by zero.
    void waveOfAPictureWithoutSize()
    {
        Matching matching = smallLayout();
        matching.setWidth(0);
        matching.setHeight(0);
        for (int direction = 0; direction < 6; ++direction)
            QCOMPARE(LightingTables::waveTable(keyArea(1, direction), matching), QByteArray(192, '\0'));
    }

    void previewFrame()
    {
        LightSetting area = keyArea(10, 1);
        area.setRgb1(QColor(1, 2, 3));
        area.setRgb2(QColor(4, 5, 6));
        area.setKeys({LightItem(2, QColor(7, 8, 9))});
        LightSetting strip;
        strip.setState(1);
        strip.setMode(3);
        strip.setDirection(1);
        strip.setRgb1(QColor(10, 11, 12));
        strip.setRgb2(QColor(13, 14, 15));
        const QByteArray frame = LightingTables::previewFrame(area, strip, smallLayout());
        // 1760 bytes are the 1728 bytes of presetTables followed by a 32-byte header.
        QCOMPARE(frame.size(), 1760);
        QCOMPARE(frame.left(1728), LightingTables::presetTables(area, strip, smallLayout()));
        // Entry 2 of the frame carries the area's key colour for key 2, so the key colour table
        // comes first in the tables.
        QCOMPARE(colorAt(frame, 2), rgb(7, 8, 9));
        // The header repeats the area's mode, direction and two colours and the strip's state,
        // mode, direction and two colours set above, 17 bytes, then 15 zero bytes pad it to 32.
        QByteArray header = QByteArray::fromHex("0a01010203040506010301 0a0b0c0d0e0f");
        header.append(QByteArray(15, '\0'));
        // Comparing the hex forms with spaces makes a failure print a readable byte-by-byte
        // difference.
        QCOMPARE(frame.mid(1728).toHex(' '), header.toHex(' '));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCompilerLighting)
#include "tst_compiler_lighting.moc"
