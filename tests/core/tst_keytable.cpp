/*
 * Checks KeyTable after loadKeyTable: the maps from code to key, the seven key modules in file
 * order, captions chosen by module, and the picker layout drawn as positioned rectangles.
 * initTestCase loads the table once and pins the counts of 136 keys by code, 21 language keys and
 * 7 modules. reloadingAppendsModulesOnly loads again, so slots after it see 14 modules while the
 * code maps stay the same. QtTest runs slots in declaration order, which lets modulesFollowTheFile
 * read modules 0 to 6 before that reload.
 */
#include "keys/keytable.h"

#include <QRect>
#include <QSet>
#include <QtTest>

using namespace KeyTable;

// The key-code table and the picker drawing as the editors, the recorder and the compiler see
// them.
class TestKeyTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void modulesFollowTheFile();
    void reloadingAppendsModulesOnly();
    void lookups_data();
    void lookups();
    void captions_data();
    void captions();
    void pickerLayoutHoldsEveryKey();
    void pickerTellingRows_data();
    void pickerTellingRows();
    void pickerKeysDoNotOverlap();
};

void TestKeyTable::initTestCase()
{
    loadKeyTable();
    QCOMPARE(keysByVk().size(), 136);
    QCOMPARE(languageKeysByVk().size(), 21);
    QCOMPARE(keyModules().size(), 7);
}

void TestKeyTable::modulesFollowTheFile()
{
    // The module sizes sum to 137 keys, one more than the 136 codes in keysByVk, because code 220
    // appears both as the backslash with usage 31 and as ISO #~ with usage 32 (see lookups_data).
    const QList<int> sizes = {26, 26, 24, 13, 16, 11, 21};
    QSet<QString> usages;
    for (int i = 0; i < 7; ++i) {
        const KeyModule &module = keyModules().at(i);
        QCOMPARE(module.index, i);
        QCOMPARE(module.keys.size(), sizes.at(i));
        for (const KeyCode &key : module.keys) {
            QCOMPARE(key.module, i);
            // Each HID usage is a two-character hex string, matching the base-16 toInt used on
            // hidCode in lookups.
            QCOMPARE(key.hidCode.size(), 2);
            usages.insert(key.hidCode);
        }
    }
    QCOMPARE(usages.size(), 137); // no HID usage twice
    // Module 1, position 22, is the grave key: name holds the short form, value holds both legends
    // separated by a blank.
    const KeyCode grave = keyModules().at(1).keys.at(22);
    QCOMPARE(grave.name, QStringLiteral("`"));
    QCOMPARE(grave.value, QStringLiteral("` ~"));
    QCOMPARE(keyByVk(222).value, QStringLiteral("' \""));
    QCOMPARE(keyByVk(55).value, QStringLiteral("7 &"));
    QCOMPARE(keyByVk(188).value, QStringLiteral(", <"));
    QCOMPARE(keyModules().at(6).keys.last().value, QStringLiteral("Keypad , (Brazilian Keypad .)"));
}

void TestKeyTable::reloadingAppendsModulesOnly()
{
    const QHash<int, KeyCode> before = keysByVk();
    const QHash<int, KeyCode> languageBefore = languageKeysByVk();
    // A second load appends another seven modules instead of replacing them, yet the code maps
    // keep their size and every name and HID usage.
    loadKeyTable();
    QCOMPARE(keyModules().size(), 14);
    QCOMPARE(keysByVk().size(), 136);
    QCOMPARE(languageKeysByVk().size(), 21);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QCOMPARE(keysByVk().value(it.key()).name, it.value().name);
        QCOMPARE(keysByVk().value(it.key()).hidCode, it.value().hidCode);
    }
    for (auto it = languageBefore.cbegin(); it != languageBefore.cend(); ++it)
        QCOMPARE(languageKeysByVk().value(it.key()).hidCode, it.value().hidCode);
    // Module 7 is the first appended module, so it mirrors module 0's size.
    QCOMPARE(keyModules().at(7).keys.size(), keyModules().at(0).keys.size());
}

void TestKeyTable::lookups_data()
{
    QTest::addColumn<int>("pickerIndex");
    QTest::addColumn<int>("vkCode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hidCode");

    // A pickerIndex of -1 means lookup by code alone; otherwise keyForPicker uses the position to
    // tell 220 apart, giving backslash (31) at 55 but ISO #~ (32) at 75.
    QTest::newRow("backslash by code") << -1 << 220 << QStringLiteral("\\") << QStringLiteral("31");
    QTest::newRow("backslash on the picker") << 55 << 220 << QStringLiteral("\\") << QStringLiteral("31");
    QTest::newRow("ISO #~ on the picker") << 75 << 220 << QStringLiteral("#~") << QStringLiteral("32");
    QTest::newRow("ISO \\| on the picker") << 85 << 226 << QStringLiteral("\\|") << QStringLiteral("64");
    QTest::newRow("main Enter") << 76 << 13 << QStringLiteral("Enter") << QStringLiteral("28");
    QTest::newRow("keypad Enter") << 125 << 108 << QStringLiteral("Enter") << QStringLiteral("58");
    QTest::newRow("right Win") << 116 << 92 << QStringLiteral("Win") << QStringLiteral("E7");
    QTest::newRow("F24") << -1 << 135 << QStringLiteral("F24") << QStringLiteral("73");
    QTest::newRow("Lang9") << -1 << 268 << QStringLiteral("Lang9") << QStringLiteral("98");
    // An unknown code yields an empty name and usage, and the check below then expects vkCode -1.
    QTest::newRow("unknown code") << -1 << 4000 << QString() << QString();
}

void TestKeyTable::lookups()
{
    QFETCH(int, pickerIndex);
    QFETCH(int, vkCode);
    QFETCH(QString, name);
    QFETCH(QString, hidCode);

    const KeyCode key = pickerIndex < 0 ? keyByVk(vkCode) : keyForPicker(pickerIndex, vkCode);
    QCOMPARE(key.name, name);
    QCOMPARE(key.hidCode, hidCode);
    // A found key echoes the code asked for, while a missing one reports -1.
    QCOMPARE(key.vkCode, name.isEmpty() ? -1 : vkCode);
    // The compiler goes by code alone, so the ISO #~ key compiles as the backslash.
    if (pickerIndex != 75)
        QCOMPARE(hidUsage(vkCode), hidCode.isEmpty() ? 0 : hidCode.toInt(nullptr, 16));
}

void TestKeyTable::captions_data()
{
    QTest::addColumn<int>("vkCode");
    QTest::addColumn<int>("module");
    QTest::addColumn<bool>("joined");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Enter by name") << 13 << 1 << false << QStringLiteral("Enter");
    QTest::newRow("keypad Enter") << 108 << 4 << false << QStringLiteral("Enter");
    QTest::newRow("Space under modifiers") << 32 << 5 << false << QStringLiteral("Space");
    QTest::newRow("App") << 93 << 3 << false << QStringLiteral("App");
    // joined false gives the key-cap form, where a two-word name breaks onto two lines; joined
    // true gives the one-line form used in a stroke, so 162 reads Left\nCtrl or Left Ctrl.
    QTest::newRow("left Ctrl on a key cap") << 162 << 5 << false << QStringLiteral("Left\nCtrl");
    QTest::newRow("left Ctrl in a stroke") << 162 << 5 << true << QStringLiteral("Left Ctrl");
    QTest::newRow("left Ctrl under A-Z") << 162 << 0 << false << QStringLiteral("Left\nCtrl");
    QTest::newRow("digit keeps its blank") << 49 << 1 << false << QStringLiteral("1 !");
    QTest::newRow("keypad name split") << 97 << 4 << false << QStringLiteral("1\nEnd");
    QTest::newRow("page up") << 33 << 3 << false << QStringLiteral("Page\nUp");
    QTest::newRow("Lang3") << 262 << 6 << false << QStringLiteral("Lang3");
    // Under module 6, code 220 reads as the language key #~; under module 1 it reads as the symbol
    // key with both legends.
    QTest::newRow("220 as a language key") << 220 << 6 << false << QStringLiteral("#~");
    QTest::newRow("220 as a symbol") << 220 << 1 << false << QStringLiteral("\\ |");
    QTest::newRow("quote") << 222 << 1 << true << QStringLiteral("' \"");
    QTest::newRow("unknown code") << 4000 << 1 << false << QString();
    // A stroke holding an ISO key is stored under the language group; its other keys read as
    // their short names.
    QTest::newRow("Shift beside an ISO key") << 160 << 6 << true << QStringLiteral("Shift");
    QTest::newRow("letter beside an ISO key") << 65 << 6 << false << QStringLiteral("A");
}

void TestKeyTable::captions()
{
    QFETCH(int, vkCode);
    QFETCH(int, module);
    QFETCH(bool, joined);
    QFETCH(QString, caption);
    QCOMPARE(keyCaption(vkCode, module, joined), caption);
}

void TestKeyTable::pickerLayoutHoldsEveryKey()
{
    const QList<ZeltKey> keys = pickerKeys();
    QCOMPARE(keys.size(), 106);

    // The picker positions form a grid with gaps; expected lists the 106 occupied ones (1 + 15 +
    // 56 + 3 + 17 + 4 + 10), so any added or lost key shows up as a list mismatch.
    QList<int> expected = {0};
    for (int i = 2; i <= 16; ++i)
        expected << i;
    for (int i = 21; i <= 76; ++i)
        expected << i;
    expected << 80 << 81 << 82;
    for (int i = 84; i <= 103; ++i) {
        if (i != 96 && i != 98 && i != 100)
            expected << i;
    }
    expected << 105 << 106 << 107 << 111;
    for (int i = 115; i <= 125; ++i) {
        if (i != 122)
            expected << i;
    }
    QList<int> indices;
    for (const ZeltKey &key : keys) {
        indices << key.index;
        // Every picker key's code must also be present in keysByVk.
        QVERIFY2(keysByVk().contains(key.vkCode), qPrintable(key.name));
    }
    std::sort(indices.begin(), indices.end());
    QCOMPARE(indices, expected);

    auto legendOf = [&keys](int index) {
        for (const ZeltKey &key : keys) {
            if (key.index == index)
                return key.name;
        }
        return QString();
    };
    // Picker legends have no blank between the two symbols, and 28 uses && because Qt button text
    // shows a single & for it.
    QCOMPARE(legendOf(21), QStringLiteral("`~"));
    QCOMPARE(legendOf(28), QStringLiteral("7&&"));
    QCOMPARE(legendOf(74), QStringLiteral("'\""));
    QCOMPARE(legendOf(38), QStringLiteral("Num"));
}

void TestKeyTable::pickerTellingRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("vkCode");
    QTest::addColumn<QRect>("rect");

    // rect is x, y, width, height in picker pixels; the tall keypad keys + and Enter are 52 high,
    // twice the usual 26.
    QTest::newRow("Esc") << 0 << QStringLiteral("Esc") << 27 << QRect(5, 6, 27, 26);
    QTest::newRow("Back") << 34 << QStringLiteral("Back") << 8 << QRect(345, 44, 53, 26);
    QTest::newRow("keypad +") << 62 << QStringLiteral("+") << 107 << QRect(568, 70, 26, 52);
    QTest::newRow("ISO #~") << 75 << QStringLiteral("ISO#~") << 220 << QRect(339, 96, 26, 26);
    QTest::newRow("Enter") << 76 << QStringLiteral("Enter") << 13 << QRect(365, 96, 33, 26);
    QTest::newRow("ISO \\|") << 85 << QStringLiteral("ISO\\|") << 226 << QRect(39, 122, 26, 26);
    QTest::newRow("right Shift") << 97 << QStringLiteral("Shift") << 161 << QRect(326, 122, 72, 26);
    QTest::newRow("Space") << 111 << QStringLiteral("Space") << 32 << QRect(104, 148, 163, 26);
    QTest::newRow("keypad 0") << 123 << QStringLiteral("0") << 96 << QRect(490, 148, 52, 26);
    QTest::newRow("keypad Enter") << 125 << QStringLiteral("Enter") << 108 << QRect(568, 122, 26, 52);
}

void TestKeyTable::pickerTellingRows()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, vkCode);
    QFETCH(QRect, rect);
    for (const ZeltKey &key : pickerKeys()) {
        if (key.index != index)
            continue;
        QCOMPARE(key.name, name);
        QCOMPARE(key.vkCode, vkCode);
        QCOMPARE(QRect(key.x, key.y, key.width, key.height), rect);
        return;
    }
    QFAIL("index missing from the picker");
}

void TestKeyTable::pickerKeysDoNotOverlap()
{
    const QList<ZeltKey> keys = pickerKeys();
    // These are the tops of the six picker rows, 26 px apart except for the 38 px gap after the
    // top row; every key must also fit inside 594 by 174.
    const QList<int> rowTops = {6, 44, 70, 96, 122, 148};
    const QRect area(0, 0, 594, 174);
    for (int i = 0; i < keys.size(); ++i) {
        const QRect a(keys[i].x, keys[i].y, keys[i].width, keys[i].height);
        QVERIFY2(area.contains(a), qPrintable(keys[i].name));
        QVERIFY2(rowTops.contains(a.y()), qPrintable(keys[i].name));
        // A tall keypad key belongs to the lower of the two rows it covers.
        const int rowTop = rowTops.at(keys[i].index / 21);
        QVERIFY2(a.top() <= rowTop && a.bottom() >= rowTop, qPrintable(keys[i].name));
        // Each pair of keys is checked once; QRect bottom and right are inclusive, so keys whose
        // edges only touch do not count as intersecting.
        for (int j = i + 1; j < keys.size(); ++j) {
            const QRect b(keys[j].x, keys[j].y, keys[j].width, keys[j].height);
            QVERIFY2(!a.intersects(b), qPrintable(keys[i].name + QLatin1Char('/') + keys[j].name));
        }
    }
}

QTEST_GUILESS_MAIN(TestKeyTable)
#include "tst_keytable.moc"
