/*
 * Checks how key codes from Linux input become the vk codes a recording stores. Each physical key
 * of the picker goes from evdev code to XKB keycode to vk, and must match the vk the picker itself
 * gives that key. The evdev table must agree with its own lookup. A Qt key plus its modifiers
 * serves as a fallback, and a native code the table knows takes precedence over the Qt key.
 */
#include "keys/keytable.h"
#include "macro/nativekeymap.h"

#include <QSet>
#include <QtTest>

// The codes a recording on Linux stores for the keys a user presses.
class TestNativeKeyMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPickerKeyRecordsAsThePickerNamesIt();
    void tableLookupsFindEveryEntry();
    // QtTest runs qtKeyFallback once for each row that qtKeyFallback_data adds;
    // nativeCodeWinsOverQtKey is paired with its _data function the same way.
    void qtKeyFallback_data();
    void qtKeyFallback();
    void nativeCodeWinsOverQtKey_data();
    void nativeCodeWinsOverQtKey();
};

void TestNativeKeyMap::initTestCase()
{
    // QtTest calls initTestCase once before the first test, so every test below reads a loaded
    // table.
    KeyTable::loadKeyTable();
}

// The evdev code (linux/input-event-codes.h) of the physical key at each picker position of
// a full-size ISO keyboard. The ANSI backslash (55) and the ISO hash key (75) are the same
// scan code.
static const QHash<int, int> evdevOfPickerKey = {
    {0, 1},
    {2, 59},
    {3, 60},
    {4, 61},
    {5, 62},
    {6, 63},
    {7, 64},
    {8, 65},
    {9, 66},
    {10, 67},
    {11, 68},
    {12, 87},
    {13, 88},
    {14, 99},
    {15, 70},
    {16, 119},
    {21, 41},
    {22, 2},
    {23, 3},
    {24, 4},
    {25, 5},
    {26, 6},
    {27, 7},
    {28, 8},
    {29, 9},
    {30, 10},
    {31, 11},
    {32, 12},
    {33, 13},
    {34, 14},
    {35, 110},
    {36, 102},
    {37, 104},
    {38, 69},
    {39, 98},
    {40, 55},
    {41, 74},
    {42, 15},
    {43, 16},
    {44, 17},
    {45, 18},
    {46, 19},
    {47, 20},
    {48, 21},
    {49, 22},
    {50, 23},
    {51, 24},
    {52, 25},
    {53, 26},
    {54, 27},
    {55, 43},
    {56, 111},
    {57, 107},
    {58, 109},
    {59, 71},
    {60, 72},
    {61, 73},
    {62, 78},
    {63, 58},
    {64, 30},
    {65, 31},
    {66, 32},
    {67, 33},
    {68, 34},
    {69, 35},
    {70, 36},
    {71, 37},
    {72, 38},
    {73, 39},
    {74, 40},
    {75, 43},
    {76, 28},
    {80, 75},
    {81, 76},
    {82, 77},
    {84, 42},
    {85, 86},
    {86, 44},
    {87, 45},
    {88, 46},
    {89, 47},
    {90, 48},
    {91, 49},
    {92, 50},
    {93, 51},
    {94, 52},
    {95, 53},
    {97, 54},
    {99, 103},
    {101, 79},
    {102, 80},
    {103, 81},
    {105, 29},
    {106, 125},
    {107, 56},
    {111, 57},
    {115, 100},
    {116, 126},
    {117, 127},
    {118, 97},
    {119, 105},
    {120, 108},
    {121, 106},
    {123, 82},
    {124, 83},
    {125, 96},
};

void TestNativeKeyMap::everyPickerKeyRecordsAsThePickerNamesIt()
{
    const QList<ZeltKey> picker = KeyTable::pickerKeys();
    // The count pins the picker's size: a key added to or removed from the picker fails here until
    // the table above gains or loses its row.
    QCOMPARE(picker.size(), 106);
    for (const ZeltKey &key : picker) {
        // A picker index without a row in the table fails with that index as the message.
        QVERIFY2(evdevOfPickerKey.contains(key.index), qPrintable(QString::number(key.index)));
        // XKB keycodes are evdev codes plus 8, so picker 0 (evdev 1) is looked up as keycode 9;
        // the round trip must land on the vk the picker stores for that key.
        const quint32 xkbKeycode = quint32(evdevOfPickerKey.value(key.index) + 8);
        const int vk = NativeKeyMap::vkFromXkbKeycode(xkbKeycode);
        QVERIFY2(vk == key.vkCode,
            qPrintable(QStringLiteral("picker %1 (%2): %3 instead of %4")
                           .arg(key.index)
                           .arg(key.name)
                           .arg(vk)
                           .arg(key.vkCode)));
        // A recorded event gets its caption from the key-code table.
        QVERIFY(!KeyTable::keyByVk(vk).name.isEmpty());
    }
}

void TestNativeKeyMap::tableLookupsFindEveryEntry()
{
    // Every (evdev, vk) pair must come back from vkFromEvdev, so an evdev code listed twice with
    // two different vk values fails here.
    const QVector<QPair<int, int>> table = NativeKeyMap::evdevTable();
    QSet<int> language;
    for (const auto &entry : table) {
        QCOMPARE(NativeKeyMap::vkFromEvdev(entry.first), entry.second);
        // Values of 260 and up are gathered as language keys; each must be found in
        // languageKeysByVk under that value with the same vkCode.
        if (entry.second >= 260)
            language.insert(entry.second);
    }
    // The Japanese and Korean keys name rows of the language-key group.
    for (int vk : qAsConst(language))
        QCOMPARE(KeyTable::languageKeysByVk().value(vk).vkCode, vk);
    // Codes the table lacks, such as evdev 0 and 84, and XKB keycode 0, give -1.
    QCOMPARE(NativeKeyMap::vkFromEvdev(0), -1);
    QCOMPARE(NativeKeyMap::vkFromEvdev(84), -1);
    QCOMPARE(NativeKeyMap::vkFromXkbKeycode(0), -1);
}

void TestNativeKeyMap::qtKeyFallback_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("vk");

    // Modifiers travel as plain int columns and are turned back into Qt::KeyboardModifiers in
    // qtKeyFallback.
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("letter") << int(Qt::Key_Q) << none << 81;
    QTest::newRow("digit") << int(Qt::Key_7) << none << 55;
    // The keypad flag picks a different code for the same Qt key: Key_7 gives 55 alone and 103
    // with the flag, and keypad Home gives the same 103 as keypad 7.
    QTest::newRow("keypad digit") << int(Qt::Key_7) << keypad << 103;
    QTest::newRow("return") << int(Qt::Key_Return) << none << 13;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << 108;
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << 189;
    QTest::newRow("keypad minus") << int(Qt::Key_Minus) << keypad << 109;
    QTest::newRow("keypad home") << int(Qt::Key_Home) << keypad << 103;
    QTest::newRow("home") << int(Qt::Key_Home) << none << 36;
    // A shifted symbol still resolves: Key_Exclam with Shift yields 49.
    QTest::newRow("shifted symbol") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 49;
    // Key_Control together with its own Control modifier still resolves, to 162.
    QTest::newRow("control") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 162;
    QTest::newRow("F13") << int(Qt::Key_F13) << none << 124;
    QTest::newRow("F24") << int(Qt::Key_F24) << none << 135;
    // A Qt key the fallback does not know yields -1.
    QTest::newRow("unknown") << int(Qt::Key_Launch0) << none << -1;
}

void TestNativeKeyMap::qtKeyFallback()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, vk);
    QCOMPARE(NativeKeyMap::vkFromQtKey(key, Qt::KeyboardModifiers(modifiers)), vk);
}

void TestNativeKeyMap::nativeCodeWinsOverQtKey_data()
{
    // The column type is uint, and QFETCH needs the exact type, which is why each scan code
    // carries the u suffix.
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("vk");

    // A native code the table knows decides the result: Key_Control alone gives 162, but with
    // native code 105 it gives 163.
    QTest::newRow("right ctrl") << 105u << int(Qt::Key_Control) << 163;
    QTest::newRow("right shift") << 62u << int(Qt::Key_Shift) << 161;
    QTest::newRow("right alt") << 108u << int(Qt::Key_Alt) << 165;
    QTest::newRow("keypad enter") << 104u << int(Qt::Key_Enter) << 108;
    QTest::newRow("iso backslash") << 94u << int(Qt::Key_Backslash) << 226;
    // A zero native code falls back to the Qt key, giving the same 162 as the fallback test; an
    // unknown native code 255 falls back too, so Key_A gives 65.
    QTest::newRow("no native code") << 0u << int(Qt::Key_Control) << 162;
    QTest::newRow("native code unknown") << 255u << int(Qt::Key_A) << 65;
}

void TestNativeKeyMap::nativeCodeWinsOverQtKey()
{
    QFETCH(uint, scanCode);
    QFETCH(int, key);
    QFETCH(int, vk);
    // Modifiers are fixed at none, so only the native code and the Qt key decide the result.
    QCOMPARE(NativeKeyMap::virtualKey(scanCode, key, Qt::NoModifier), vk);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; the moc include below supplies the
// Q_OBJECT code of the class defined in this .cpp.
QTEST_GUILESS_MAIN(TestNativeKeyMap)
#include "tst_nativekeymap.moc"
