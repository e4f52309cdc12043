/*
 * Table-driven checks of functionCaption and functionIcon, which turn a key assignment (a mode, a
 * module group and a value string) into the text and icon name shown on a key cap. initTestCase
 * loads the key table and selects English before any row runs. Each row builds a key with the
 * assignment helper and compares both outputs, with two macros passed in for macro lookups. A last
 * sweep checks that every code and entry in the FunctionCatalogue lists resolves to English text.
 */
#include "keys/functioncatalogue.h"
#include "keys/keytable.h"
#include "shell/language.h"

#include <QtTest>

// What a key cap shows for each kind of assignment, in English.

namespace {

// Index and repeat are fixed at 1, so only mode, module and value differ between rows; value holds
// one code or several comma-separated codes as text.
Keyboard assignment(int mode, int module, const QString &value)
{
    Keyboard key;
    key.setIndex(1);
    key.setMode(mode);
    key.setModule(module);
    key.setValue(value);
    key.setRepeat(1);
    return key;
}

} // namespace

class TestFunctionCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KeyTable::loadKeyTable();
        QVERIFY(Language::setLanguage(QStringLiteral("en")));
    }

    void captionAndIcon_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("icon");

        // Mode 0 gives neither a caption nor an icon.
        QTest::newRow("blank") << 0 << 0 << ""
                               << ""
                               << "";
        QTest::newRow("letter") << 1 << 0 << "65"
                                << "A"
                                << "";
        // Module 5 splits this code's caption over two lines, while the module 1 code below stays
        // on one line.
        QTest::newRow("modifier on two lines") << 1 << 5 << "162"
                                               << "Left\nCtrl"
                                               << "";
        QTest::newRow("symbol on one line") << 1 << 1 << "49"
                                            << "1 !"
                                            << "";
        // In module 6, codes 260, 261 and 274 get short captions and their own icons, but 220 in
        // the same group gets no icon. Code 260 outside group 6 falls back to a three-line caption
        // with no icon.
        QTest::newRow("Lang1") << 1 << 6 << "260"
                               << "Lang1"
                               << "icon_lang1";
        QTest::newRow("Lang2") << 1 << 6 << "261"
                               << "Lang2"
                               << "icon_lang2";
        QTest::newRow("Intl'5") << 1 << 6 << "274"
                                << "Intl'5"
                                << "icon_intl5";
        QTest::newRow("Non-US # among language keys") << 1 << 6 << "220"
                                                      << "#~"
                                                      << "";
        QTest::newRow("language code outside group 6") << 1 << 0 << "260"
                                                       << "Lang\n1\n(Hangul/English)"
                                                       << "";
        // Mode 2 joins the codes' captions on one line with " + " and always gives the combination
        // icon. A single code in module 5 keeps its two-line form.
        QTest::newRow("stroke joined") << 2 << 0 << "162,65"
                                       << "Left Ctrl + A"
                                       << "icon_combination";
        QTest::newRow("one-key stroke") << 2 << 5 << "162"
                                        << "Left\nCtrl"
                                        << "icon_combination";
        // Mode 3 matches the value against each macro's index, not its list position: 4 finds
        // "Copy twice". Index 5 matches nothing, which gives an empty caption but still the macro
        // icon.
        QTest::newRow("macro by index") << 3 << 0 << "4"
                                        << "Copy twice"
                                        << "icon_macrokey";
        QTest::newRow("deleted macro") << 3 << 0 << "5"
                                       << ""
                                       << "icon_macrokey";
        QTest::newRow("volume up") << 4 << 3 << "233"
                                   << "Volume Up"
                                   << "icon_volume_up";
        // An unknown multimedia code gets no icon either, unlike a missing macro.
        QTest::newRow("unknown multimedia") << 4 << 3 << "1"
                                            << ""
                                            << "";
        QTest::newRow("left click") << 5 << 11 << "1"
                                    << "Mouse Left"
                                    << "icon_mouse_left";
        // 0 is a real mouse code here, so only -1 or text that is not a number gives an empty
        // result.
        QTest::newRow("scroll down is 0") << 5 << 11 << "0"
                                          << "Scroll Down"
                                          << "icon_scroll_down";
        QTest::newRow("mouse -1") << 5 << 11 << "-1"
                                  << ""
                                  << "";
        QTest::newRow("mouse not a number") << 5 << 11 << "x"
                                            << ""
                                            << "";
        // Mode 6 value 1 reads "P2", while value 3 has no slot and shows nothing.
        QTest::newRow("P2") << 6 << 0 << "1"
                            << "P2"
                            << "";
        QTest::newRow("no slot 3") << 6 << 0 << "3"
                                   << ""
                                   << "";
        QTest::newRow("Fn2") << 7 << 0 << "2"
                             << "Fn2"
                             << "";
        QTest::newRow("brightness up") << 8 << 32 << "3"
                                       << "Brightness Up"
                                       << "icon_light_bright";
        QTest::newRow("no lighting code 1") << 8 << 32 << "1"
                                            << ""
                                            << "";
        QTest::newRow("win lock") << 9 << 7 << "1,0,0,1"
                                  << "Win Lock Key"
                                  << "icon_win_lock";
        QTest::newRow("TAP") << 10 << 0 << "1"
                             << "TAP"
                             << "";
        // Mode 11 lies past every mode used above and yields neither text nor icon.
        QTest::newRow("unknown category") << 11 << 0 << "1"
                                          << ""
                                          << "";
    }

    void captionAndIcon()
    {
        QFETCH(int, mode);
        QFETCH(int, module);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(QString, icon);
        // The macros are passed as other (index 2), then copy (index 4). Copy therefore sits at
        // list position 1, so a lookup by position would not find index 4.
        Macro copy;
        copy.setIndex(4);
        copy.setName(QStringLiteral("Copy twice"));
        Macro other;
        other.setIndex(2);
        other.setName(QStringLiteral("Other"));
        const Keyboard key = assignment(mode, module, value);
        QCOMPARE(functionCaption(key, {other, copy}), caption);
        QCOMPARE(functionIcon(key), icon);
    }

    void everyCodeHasItsTextsAndIcons()
    {
        using namespace FunctionCatalogue;
        // Only these three modes have code lists checked. Each code needs panel and caption keys
        // that resolve to text, and an icon name starting with icon_.
        for (int mode : {int(Multimedia), int(MouseFunction), int(LightingControl)}) {
            for (const FunctionCode &code : codesOf(mode)) {
                QVERIFY2(!langText(code.panelKey).isEmpty(), qPrintable(code.panelKey));
                QVERIFY2(!langText(code.captionKey).isEmpty(), qPrintable(code.captionKey));
                QVERIFY(code.icon.startsWith(QLatin1String("icon_")));
            }
        }
        // An entry may leave its language key empty; a non-empty key must resolve to English text.
        for (const QList<Entry> *list : {&categories(), &keyGroups(), &playModes(), &winLockOptions()}) {
            for (const Entry &entry : *list)
                QVERIFY2(entry.languageKey.isEmpty() || !langText(entry.languageKey).isEmpty(),
                    qPrintable(entry.languageKey));
        }
        QCOMPARE(categories().size(), 11);
        // entryText gives an entry's display text; the first key group reads A-Z.
        QCOMPARE(entryText(keyGroups().first()), QStringLiteral("A-Z"));
    }
};

QTEST_GUILESS_MAIN(TestFunctionCatalogue)
#include "tst_functioncatalogue.moc"
