/*
 * Checks the KeyAssign functions that turn an editor choice into a stored Keyboard record, commit
 * records into a Profile's layers and Fn flags, and compose strokes from picker clicks or typed
 * keys, all without widgets. The helpers in the anonymous namespace build expected records through
 * withFunction and look up picker keys and codes in KeyTable. Because of that lookup, initTestCase
 * must load the table before any picker or typing row runs. Each data-driven slot pairs a _data
 * table with a fetch-and-compare body, and the stateful slots build a fresh Profile, StrokePicker
 * or StrokeTyping for every row so nothing carries over.
 */
#include "keys/keyassign.h"

#include <QtTest>

using namespace KeyAssign;

// Registering Keyboard as a metatype lets it serve as a QTest data column in choicesStore_data and
// pastableOnLayer_data, and QCOMPARE on two records needs Keyboard equality.
Q_DECLARE_METATYPE(Keyboard)

namespace {

// Builds an otherwise default Keyboard that carries only a position index, the starting point
// handed to every choice function below.
Keyboard keyAt(int index)
{
    Keyboard key;
    key.setIndex(index);
    return key;
}

// Expected-record builder with arguments in the order index, mode, module, value, repeat; for
// example record(30, 2, 0, "162,65", 1) is key 30 in mode 2, module 0, with that value and repeat
// 1.
Keyboard record(int index, int mode, int module, const QString &value, int repeat)
{
    return withFunction(keyAt(index), mode, module, value, repeat);
}

// Linear search of the loaded picker layout by position; a position with no picker key falls back
// to a default-constructed ZeltKey.
ZeltKey pickerKey(int index)
{
    for (const ZeltKey &key : KeyTable::pickerKeys()) {
        if (key.index == index)
            return key;
    }
    return ZeltKey();
}

// Turns a virtual-key code into its KeyCode as a keyboard event would; typingRules passes 999
// through it to show that an unknown code adds nothing to a stroke.
KeyCode typed(int vkCode)
{
    return KeyTable::keyByVk(vkCode);
}

} // namespace

// What the key editor stores for each choice, and how strokes are composed, without widgets.
class TestKeyAssign : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choicesStore_data();
    void choicesStore();
    void commitReachesTheLayerAndFnFlags();
    void fnKeysAlwaysGoToTheDefaultLayer();
    void removingAKey();
    void pastableOnLayer_data();
    void pastableOnLayer();
    void layerTabsFollowFnFlags_data();
    void layerTabsFollowFnFlags();
    void winLockFlags_data();
    void winLockFlags();
    void macroCountField_data();
    void macroCountField();
    void pickerRules_data();
    void pickerRules();
    void typingRules_data();
    void typingRules();
    void strokeFieldText_data();
    void strokeFieldText();
};

// Runs once before every slot, because the picker and typing helpers read KeyTable state; if the
// picker layout is empty here, QtTest skips all the other slots.
void TestKeyAssign::initTestCase()
{
    KeyTable::loadKeyTable();
    QVERIFY(!KeyTable::pickerKeys().isEmpty());
}

void TestKeyAssign::choicesStore_data()
{
    QTest::addColumn<Keyboard>("stored");
    QTest::addColumn<Keyboard>("expected");

    // The source key already holds mode 5, module 11 and value 4, so each row shows which of mode,
    // module, value and repeat a choice overwrites while index 30 stays put.
    const Keyboard key = record(30, 5, 11, QStringLiteral("4"), 1);
    QTest::newRow("key group 1, code 49")
        << keySetChoice(key, 1, 49) << record(30, 1, 1, QStringLiteral("49"), 1);
    QTest::newRow("stroke") << strokeChoice(key, 0, QStringLiteral("162,65"))
                            << record(30, 2, 0, QStringLiteral("162,65"), 1);
    // With play mode 0 the count 5 is dropped and repeat stays 1, with mode 1 the count becomes
    // repeat 5, and with mode 3 the count 9 is dropped again.
    QTest::newRow("macro play once ignores count")
        << macroChoice(key, 7, 0, 5) << record(30, 3, 0, QStringLiteral("7"), 1);
    QTest::newRow("macro play 5 times")
        << macroChoice(key, 7, 1, 5) << record(30, 3, 1, QStringLiteral("7"), 5);
    QTest::newRow("macro while held")
        << macroChoice(key, 2, 3, 9) << record(30, 3, 3, QStringLiteral("2"), 1);
    QTest::newRow("multimedia mute") << mediaChoice(key, 226) << record(30, 4, 3, QStringLiteral("226"), 1);
    QTest::newRow("mouse scroll down") << mouseChoice(key, 0) << record(30, 5, 11, QStringLiteral("0"), 1);
    QTest::newRow("profile P3") << profileChoice(key, 2) << record(30, 6, 0, QStringLiteral("2"), 1);
    QTest::newRow("Fn2") << fnChoice(key, 2) << record(30, 7, 0, QStringLiteral("2"), 1);
    QTest::newRow("lighting mode switch") << lightChoice(key, 2) << record(30, 8, 32, QStringLiteral("2"), 1);
    // The four flag strings are joined with commas into the value and stored under mode 9, module
    // 7.
    QTest::newRow("win lock") << winLockChoice(
        key, {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")})
                              << record(30, 9, 7, QStringLiteral("1,0,0,1"), 1);
    QTest::newRow("TAP") << tapChoice(key) << record(30, 10, 0, QStringLiteral("1"), 1);
    // The mode, module, value and repeat come from the copied record at index 2, while the index
    // comes from the target key.
    QTest::newRow("paste keeps the index")
        << pasted(key, record(2, 3, 1, QStringLiteral("4"), 6)) << record(30, 3, 1, QStringLiteral("4"), 6);
}

void TestKeyAssign::choicesStore()
{
    QFETCH(Keyboard, stored);
    QFETCH(Keyboard, expected);
    QCOMPARE(stored, expected);
}

void TestKeyAssign::commitReachesTheLayerAndFnFlags()
{
    Profile profile;
    // The second argument is the layer: committing on layer 3 fills key3 only and leaves key1
    // empty.
    commit(profile, 3, mediaChoice(keyAt(40), 205));
    QCOMPARE(profile.key3().value(40), record(40, 4, 3, QStringLiteral("205"), 1));
    QVERIFY(profile.key1().isEmpty());

    // A later choice on the same key replaces the record.
    commit(profile, 3, tapChoice(keyAt(40)));
    QCOMPARE(profile.key3().size(), 1);
    QCOMPARE(profile.key3().value(40).mode(), 10);

    // fnChoice with 1 raises only fn1; the next commit on the same key 116 replaces the Fn record
    // with a key choice.
    commit(profile, 1, fnChoice(keyAt(116), 1));
    QVERIFY(profile.fn1());
    QVERIFY(!profile.fn2());
    // Overwriting the Fn key with another function takes the flag away again.
    commit(profile, 1, keySetChoice(keyAt(116), 0, 65));
    QVERIFY(!profile.fn1());
}

void TestKeyAssign::fnKeysAlwaysGoToTheDefaultLayer()
{
    Profile profile;
    // Even though layer 2 is asked for, the Fn record lands in key1 with value "2" and raises fn2,
    // while key2 stays empty.
    commit(profile, 2, fnChoice(keyAt(116), 2));
    QVERIFY(profile.key2().isEmpty());
    QCOMPARE(profile.key1().value(116).value(), QStringLiteral("2"));
    QVERIFY(profile.fn2());
}

void TestKeyAssign::removingAKey()
{
    Profile profile;
    // Removing an index that holds no record reports false and leaves the profile equal to a
    // default one.
    QVERIFY(!removeKey(profile, 1, 21));
    QCOMPARE(profile, Profile());

    commit(profile, 1, fnChoice(keyAt(116), 2));
    commit(profile, 1, fnChoice(keyAt(117), 1));
    // Removing the Fn2 key at 116 drops fn2, while the Fn1 key at 117 keeps fn1, so the flags
    // follow the records that remain rather than being cleared together.
    QVERIFY(removeKey(profile, 1, 116));
    QVERIFY(!profile.key1().contains(116));
    QVERIFY(profile.fn1());
    QVERIFY(!profile.fn2());
}

void TestKeyAssign::pastableOnLayer_data()
{
    QTest::addColumn<Keyboard>("copied");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("pastable");

    // The row names number the layers 1 default, 2 Fn1, 3 Fn2 and 4 Fn1+Fn2. An Fn record (mode 7)
    // is pastable only on layer 1, a media record also on layer 3, and a default Keyboard is
    // refused.
    const Keyboard fn = record(40, 7, 0, QStringLiteral("1"), 1);
    const Keyboard media = record(40, 4, 3, QStringLiteral("226"), 1);
    QTest::newRow("nothing copied") << Keyboard() << 1 << false;
    QTest::newRow("Fn key on the default layer") << fn << 1 << true;
    QTest::newRow("Fn key on Fn1") << fn << 2 << false;
    QTest::newRow("Fn key on Fn1+Fn2") << fn << 4 << false;
    QTest::newRow("media key on Fn2") << media << 3 << true;
    // A record with mode 0 and an empty value is still something to paste, unlike the default
    // Keyboard in the first row.
    QTest::newRow("blank key on Fn1") << record(40, 0, 0, QString(), 0) << 2 << true;
}

void TestKeyAssign::pastableOnLayer()
{
    QFETCH(Keyboard, copied);
    QFETCH(int, layer);
    QFETCH(bool, pastable);
    QCOMPARE(KeyAssign::pastable(copied, layer), pastable);
}

void TestKeyAssign::layerTabsFollowFnFlags_data()
{
    QTest::addColumn<QStringList>("fnValues");
    QTest::addColumn<bool>("fn1");
    QTest::addColumn<bool>("fn2");
    QTest::addColumn<bool>("fn1fn2");
    QTest::newRow("none") << QStringList() << false << false << false;
    QTest::newRow("Fn1") << QStringList {QStringLiteral("1")} << true << false << false;
    QTest::newRow("Fn2 only") << QStringList {QStringLiteral("2")} << false << true << false;
    // fn1fn2 is set only in the row where both Fn values are committed; Fn2 alone leaves it false.
    QTest::newRow("both") << QStringList {QStringLiteral("1"), QStringLiteral("2")} << true << true << true;
}

void TestKeyAssign::layerTabsFollowFnFlags()
{
    QFETCH(QStringList, fnValues);
    Profile profile;
    // Each Fn value is committed on its own index starting at 100, so the two values in the "both"
    // row never replace each other.
    int index = 100;
    for (const QString &value : fnValues)
        commit(profile, 1, fnChoice(keyAt(index++), value.toInt()));
    const LayerTabs tabs = layerTabs(profile);
    QTEST(tabs.fn1, "fn1");
    QTEST(tabs.fn2, "fn2");
    QTEST(tabs.fn1fn2, "fn1fn2");
}

void TestKeyAssign::winLockFlags_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("flags");
    QTest::newRow("four") << QStringLiteral("1,0,0,1")
                          << QStringList {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                                 QStringLiteral("1")};
    // A value with fewer than four comma parts, such as 1,1,1, yields no flags at all rather than
    // a partial list, just as an empty value does.
    QTest::newRow("three parts clear") << QStringLiteral("1,1,1") << QStringList();
    QTest::newRow("empty") << QString() << QStringList();
}

void TestKeyAssign::winLockFlags()
{
    QFETCH(QString, value);
    QTEST(KeyAssign::winLockFlags(value), "flags");
}

void TestKeyAssign::macroCountField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // Text 0 is kept as 0, empty text falls back to 1, and 250 is clamped to 100.
    QTest::newRow("5") << QStringLiteral("5") << 5;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("above range") << QStringLiteral("250") << 100;
}

void TestKeyAssign::macroCountField()
{
    QFETCH(QString, text);
    QTEST(macroCount(text), "count");
}

void TestKeyAssign::pickerRules_data()
{
    // Clicks on picker positions: a positive number checks the button, a negative one unchecks
    // the button at that position.
    QTest::addColumn<QList<int>>("clicks");
    // values lists every stroke the picker emitted, in order, while text and module describe only
    // the last one.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("module");
    QTest::newRow("Ctrl Shift A") << QList<int> {105, 84, 64} << QStringList {QStringLiteral("162,160,65")}
                                  << QStringLiteral("Ctrl + Shift + A") << 0;
    QTest::newRow("A alone") << QList<int> {64} << QStringList {QStringLiteral("65")} << QStringLiteral("A")
                             << 0;
    // The ISO keys at positions 75 and 85 put the stroke under module 6, and the Shift row shows a
    // modifier beside an ISO key keeps it there.
    QTest::newRow("ISO #~") << QList<int> {75} << QStringList {QStringLiteral("220")} << QStringLiteral("#~")
                            << 6;
    QTest::newRow("Shift ISO #~") << QList<int> {84, 75} << QStringList {QStringLiteral("160,220")}
                                  << QStringLiteral("Shift + #~") << 6;
    QTest::newRow("ISO \\|") << QList<int> {85} << QStringList {QStringLiteral("226")}
                             << QStringLiteral("\\|") << 6;
    // Keypad 1 gives value 97 under module 4, with its two-part legend joined as "1 End".
    QTest::newRow("keypad 1 keeps its group")
        << QList<int> {101} << QStringList {QStringLiteral("97")} << QStringLiteral("1 End") << 4;
    // Checking three modifiers emits them at once as one stroke; the following A then emits its
    // own stroke, so text and module come from that A.
    QTest::newRow("three modifiers commit at once")
        << QList<int> {105, 84, 107, 64} << QStringList {QStringLiteral("162,160,164"), QStringLiteral("65")}
        << QStringLiteral("A") << 0;
    // Unchecking Shift emits everything selected so far, the released Shift included, giving
    // 162,160.
    QTest::newRow("released modifier commits")
        << QList<int> {105, 84, -84} << QStringList {QStringLiteral("162,160")}
        << QStringLiteral("Ctrl + Shift") << 0;
    // A single modifier emitted on release gets module 5, while the Ctrl + Shift stroke above
    // stays in module 0.
    QTest::newRow("single modifier released")
        << QList<int> {105, -105} << QStringList {QStringLiteral("162")} << QStringLiteral("Ctrl") << 5;
}

void TestKeyAssign::pickerRules()
{
    QFETCH(QList<int>, clicks);
    StrokePicker picker;
    QStringList values;
    Stroke last;
    for (int click : clicks) {
        // qAbs gives the picker position and the sign decides checked or unchecked; click returns
        // a key list only when a stroke is complete.
        const std::optional<QList<ZeltKey>> emitted = picker.click(pickerKey(qAbs(click)), click > 0);
        if (emitted) {
            last = pickedStroke(*emitted);
            values.append(last.value);
        }
    }
    QTEST(values, "values");
    QTEST(last.text, "text");
    QTEST(last.module, "module");
    // Every row ends with an emission, and after it the picker's selection must be empty.
    QVERIFY(picker.selection().isEmpty());
}

void TestKeyAssign::typingRules_data()
{
    // Positive numbers press a key, 0 releases one.
    QTest::addColumn<QList<int>>("events");
    // Only releases that complete a stroke add to values; a release returning no value adds
    // nothing.
    QTest::addColumn<QStringList>("values");
    QTest::newRow("Ctrl A A-up, then Ctrl-up")
        << QList<int> {162, 65, 0, 0} << QStringList {QStringLiteral("162,65")};
    // A second non-modifier replaces the first instead of joining it, so only 66 is emitted,
    // whereas in the row above Ctrl stays in front of A.
    QTest::newRow("A B B-up") << QList<int> {65, 66, 0, 0} << QStringList {QStringLiteral("66")};
    // Once three modifiers are held, the fourth press, A, is left out of the emitted value.
    QTest::newRow("fourth key ignored")
        << QList<int> {162, 160, 164, 65, 0} << QStringList {QStringLiteral("162,160,164")};
    QTest::newRow("Ctrl Shift A") << QList<int> {162, 160, 65, 0}
                                  << QStringList {QStringLiteral("162,160,65")};
    QTest::newRow("modifier alone") << QList<int> {160, 0} << QStringList {QStringLiteral("160")};
    // The 999 press maps to no key, and its release emits nothing, so only the later A appears.
    QTest::newRow("unknown key ignored") << QList<int> {999, 0, 65, 0} << QStringList {QStringLiteral("65")};
    QTest::newRow("two strokes") << QList<int> {65, 0, 162, 66, 0}
                                 << QStringList {QStringLiteral("65"), QStringLiteral("162,66")};
}

void TestKeyAssign::typingRules()
{
    QFETCH(QList<int>, events);
    StrokeTyping typing;
    QStringList values;
    for (int event : events) {
        if (event > 0) {
            typing.keyDown(typed(event));
        } else if (const std::optional<QString> value = typing.keyUp()) {
            values.append(*value);
        }
    }
    QTEST(values, "values");
    // Each row ends with every key released, so the typing state must be empty afterwards.
    QVERIFY(typing.keys().isEmpty());
}

void TestKeyAssign::strokeFieldText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl Shift A") << QStringLiteral("162,160,65") << 0 << QStringLiteral("Ctrl + Shift + A");
    QTest::newRow("ISO key in language group") << QStringLiteral("220") << 6 << QStringLiteral("#~");
    QTest::newRow("backslash") << QStringLiteral("220") << 1 << QStringLiteral("\\");
    // An empty value gives empty text, whatever the module.
    QTest::newRow("empty") << QString() << 0 << QString();
}

void TestKeyAssign::strokeFieldText()
{
    QFETCH(QString, value);
    QFETCH(int, module);
    QTEST(strokeText(value, module), "text");
}

QTEST_GUILESS_MAIN(TestKeyAssign)
#include "tst_keyassign.moc"
