/*
 * Tests MacroStore's XML store and single-macro exchange files in a temporary directory, using
 * TestSupport to read and write raw bytes. It checks a save and load round trip and the exact
 * layout of the written XML. It checks that reading takes elements by nesting and treats broken or
 * missing files as empty. It also checks that one macro's events can be replaced without touching
 * the others, that export and import drop the index, and that the next macro index is the lowest
 * free one.
 */
#include "macro/macrostore.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

Macro macro(int index, const QString &name, const QList<MacroEvent> &events)
{
    Macro m;
    m.setIndex(index);
    m.setName(name);
    m.setEvents(events);
    return m;
}

// A Ctrl-click with a final release that has no name and keyCode -1, so an empty name and a
// negative code are checked on a round trip.
QList<MacroEvent> ctrlClick()
{
    return {MacroEvent(0, QStringLiteral("key"), QStringLiteral("Ctrl"), 162, QStringLiteral("down")),
            MacroEvent(35, QStringLiteral("mouse"), QStringLiteral("Left"), 240, QStringLiteral("down")),
            MacroEvent(80, QStringLiteral("mouse"), QStringLiteral("Left"), 240, QStringLiteral("up")),
            MacroEvent(12, QStringLiteral("key"), QString(), -1, QStringLiteral("up"))};
}

} // namespace

class TestMacroStore : public QObject
{
    Q_OBJECT

private slots:
    void storeRoundTripAndLayout()
    {
        QTemporaryDir dir;
        const QString path = MacroStore::storePath(dir.path());
        // The second name has non-ASCII text, quotes, an ampersand and angle brackets, which must
        // be escaped in the XML and read back unchanged.
        const QList<Macro> macros = {macro(1, QStringLiteral("Macro1"), ctrlClick()),
                                     macro(4, QStringLiteral("宏 \"4\" & <x>"), {})};
        QVERIFY(MacroStore::saveMacros(path, macros));
        QCOMPARE(MacroStore::loadMacros(dir.path()), macros);
        const QString text = QString::fromUtf8(TestSupport::readAll(path));
        // Checks the declaration, the four-space indentation and the attribute order delay, type,
        // name, keyCode, state.
        QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters>\n"
                                               "    <macro index=\"1\" name=\"Macro1\">\n"
                                               "        <item delay=\"0\" type=\"key\" name=\"Ctrl\" keyCode=\"162\" "
                                               "state=\"down\"/>\n")));
    }

    void readerAcceptsAnyElementNames()
    {
        QTemporaryDir dir;
        // Elements named m, e and x are read as macros and events by their nesting, not their
        // names.
        QVERIFY(TestSupport::writeAll(MacroStore::storePath(dir.path()),
                                      "<Parameters><m index=\"3\" name=\"a\"><e delay=\"5\" type=\"key\" "
                                      "keyCode=\"65\" state=\"down\"/><e/></m><x index=\"7\"/></Parameters>"));
        const QList<Macro> macros = MacroStore::loadMacros(dir.path());
        QCOMPARE(macros.size(), 2);
        QCOMPARE(macros.at(0).index(), 3);
        QCOMPARE(macros.at(0).events().size(), 2);
        QCOMPARE(macros.at(0).events().at(0), MacroEvent(5, QStringLiteral("key"), QString(), 65, QStringLiteral("down")));
        // An element with no attributes gives empty strings and zero numbers.
        QCOMPARE(macros.at(0).events().at(1), MacroEvent(0, QString(), QString(), 0, QString()));
        // An element with no children still counts as a macro.
        QCOMPARE(macros.at(1).index(), 7);
    }

    void unreadableStoreIsEmpty()
    {
        QTemporaryDir dir;
        QVERIFY(MacroStore::loadMacros(dir.path()).isEmpty());
        // A missing file and a truncated document both load as an empty list.
        QVERIFY(TestSupport::writeAll(MacroStore::storePath(dir.path()), "<Parameters><macro"));
        QVERIFY(MacroStore::loadMacros(dir.path()).isEmpty());
    }

    void saveEventsReplacesOnlyThatMacro()
    {
        QTemporaryDir dir;
        const QString path = MacroStore::storePath(dir.path());
        QVERIFY(MacroStore::saveMacros(path, {macro(1, QStringLiteral("a"), ctrlClick()), macro(2, QStringLiteral("b"), {})}));
        const QList<MacroEvent> events = ctrlClick().mid(0, 1);
        // Macro 2's events become just the Ctrl press, while macro 1 keeps its click.
        QVERIFY(MacroStore::saveMacroEvents(path, 2, events));
        QList<Macro> read = MacroStore::loadMacros(dir.path());
        QCOMPARE(read.at(0).events(), ctrlClick());
        QCOMPARE(read.at(1).events(), events);

        const QByteArray before = TestSupport::readAll(path);
        // An index not in the store is refused, and the file bytes stay the same.
        QVERIFY(!MacroStore::saveMacroEvents(path, 9, {}));
        QCOMPARE(TestSupport::readAll(path), before);
    }

    void exchangeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.hm"));
        QVERIFY(MacroStore::exportMacro(path, macro(5, QStringLiteral("Combo"), ctrlClick())));
        // The exported file carries no index attribute, and the import sets index 0.
        QVERIFY(!fileNamesAnIndex(path));
        const std::optional<Macro> imported = MacroStore::importMacro(path);
        QVERIFY(imported.has_value());
        QCOMPARE(imported->name(), QStringLiteral("Combo"));
        QCOMPARE(imported->events(), ctrlClick()); // keyCode -1 survives
        QCOMPARE(imported->index(), 0);

        // Only the first macro of a file is imported.
        const QString two = dir.filePath(QStringLiteral("two.hm"));
        QVERIFY(TestSupport::writeAll(two, "<Parameters><macro name=\"first\"/><macro name=\"second\"/></Parameters>"));
        QCOMPARE(MacroStore::importMacro(two)->name(), QStringLiteral("first"));
        // A file with no macro imports nothing.
        QVERIFY(TestSupport::writeAll(two, "<Parameters/>"));
        QVERIFY(!MacroStore::importMacro(two).has_value());
    }

    void nextIndex_data()
    {
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("next");
        // The next index is the lowest positive integer not in use: 2 fills the gap in {1, 3}, {1,
        // 2, 3} gives 4, and {2, 5} gives 1.
        QTest::newRow("empty") << QList<int>{} << 1;
        QTest::newRow("gap after delete") << QList<int>{1, 3} << 2;
        QTest::newRow("unordered") << QList<int>{3, 2, 1} << 4;
        QTest::newRow("no 1") << QList<int>{2, 5} << 1;
    }

    void nextIndex()
    {
        QFETCH(QList<int>, used);
        QList<Macro> macros;
        for (int index : used)
            macros.append(macro(index, QString(), {}));
        QTEST(MacroStore::nextMacroIndex(macros), "next");
    }

private:
    // Searches the raw bytes for an index attribute.
    static bool fileNamesAnIndex(const QString &path)
    {
        return TestSupport::readAll(path).contains("index=");
    }
};

QTEST_GUILESS_MAIN(TestMacroStore)
#include "tst_macrostore.moc"
