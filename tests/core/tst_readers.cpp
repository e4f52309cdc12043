/*
 * Checks that every reader of a user file either loads the file or refuses it with a ReadError
 * that carries the path, a line and a translated reason. A labelled table of reader callbacks lets
 * one file on disk be run through all six readers at once. Data-driven cases feed in malformed
 * text, special or oversized files, deep nesting, and too many or duplicate ids or bad names, then
 * compare the reason and the line. Further tests cover names written with control characters and
 * read back, the startup project list falling back to defaults, DOM reads, kept copies of
 * unreadable files, and how much memory a small read takes.
 */
#include "macro/macrostore.h"
#include "model/xmlstore.h"
#include "shell/boundedfile.h"
#include "shell/language.h"
#include "shell/projectlist.h"
#include "shell/unreadablecopy.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every reader of a user file, as "read it, say why not".
using Reader = std::function<bool(const QString &path, ReadError *error)>;

// Each entry pairs a label with a callback that returns true only when the reader produced a value
// and fills the ReadError otherwise. The labels are matched as text by the bounded-count rows and
// by the missing-file test, so renaming one here means renaming it there too. The project reader
// needs a Project whose path is set, so its callback builds one around the path.
QList<QPair<QString, Reader>> readers()
{
    return {
        {QStringLiteral("project"),
            [](const QString &path, ReadError *error) {
                Project listed;
                listed.setPath(path);
                return XmlStore::loadProject(listed, error).has_value();
            }},
        {QStringLiteral("project list"),
            [](const QString &path, ReadError *error) { return XmlStore::loadProjectList(path, error).has_value(); }},
        {QStringLiteral("device file"),
            [](const QString &path, ReadError *error) { return XmlStore::loadMatching(path, error).has_value(); }},
        {QStringLiteral("profile file"),
            [](const QString &path, ReadError *error) { return XmlStore::loadProfileFile(path, error).has_value(); }},
        {QStringLiteral("macro store"),
            [](const QString &path, ReadError *error) { return MacroStore::loadMacroStore(path, error).has_value(); }},
        {QStringLiteral("macro file"),
            [](const QString &path, ReadError *error) { return MacroStore::loadMacroExchange(path, error).has_value(); }},
    };
}

QByteArray nested(int depth, const QByteArray &prefix = QByteArray())
{
    return prefix + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

} // namespace

class TestReaders : public QObject
{
    Q_OBJECT

private slots:
    void everyReaderReadsAGoodFile();
    void unreadableTextIsAnErrorWithItsLine_data();
    void unreadableTextIsAnErrorWithItsLine();
    void specialAndHugeFilesAreRefusedBeforeReading_data();
    void specialAndHugeFilesAreRefusedBeforeReading();
    void missingStoreAndListAreEmptyOtherFilesAreErrors();
    void nestingWithinTheLimitIsRead();
    void countsIdsAndNamesAreBounded_data();
    void countsIdsAndNamesAreBounded();
    void writtenNamesAlwaysReadBack();
    void startupListThatCannotBeReadGivesDefaultsAndSaysWhy();
    void domDocumentIsVettedFirst();
    void keptCopyHoldsTheBytesUnderAFreeName();
    void keptCopyRefusesSpecialFiles();
    void smallFileTakesLittleMemoryWhateverTheLimit();
};

void TestReaders::everyReaderReadsAGoodFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("good.xml"));
    // The file carries a device attribute, a profile and a macro with an item, which is enough for
    // each reader, including those that insist on finding a profile or a macro.
    QVERIFY(TestSupport::writeAll(path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters device=\"D\" name=\"Caf\xc3\xa9\">\n"
        "    <profile index=\"1\" name=\"p\"/>\n    <macro index=\"2\" name=\"m\"><item delay=\"1\"/></macro>\n"
        "</Parameters>\n"));
    for (const auto &reader : readers()) {
        ReadError error;
        // Each reader must succeed and must also leave the error unset, so a reader that succeeds
        // but still records a reason fails here.
        QVERIFY2(reader.second(path, &error), qPrintable(reader.first + QLatin1String(": ") + error.text()));
        QVERIFY(!error.isSet());
    }
}

void TestReaders::unreadableTextIsAnErrorWithItsLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    QTest::newRow("latin-1 name") << head + "<Parameters name=\"Caf\xe9\"/>\n" << 2;
    QTest::newRow("latin-1 in text") << head + "<Parameters>\n<!-- x -->Caf\xe9</Parameters>\n" << 3;
    QTest::newRow("forbidden reference") << head + "<Parameters name=\"a&#1;\"/>\n" << 2;
    QTest::newRow("surrogate reference") << head + "<Parameters name=\"&#xD800;\"/>\n" << 2;
    QTest::newRow("truncated") << head + "<Parameters>\n<profile index=\"1\"" << 3;
    QTest::newRow("two roots") << head + "<Parameters/>\n<Parameters/>\n" << 3;
    QTest::newRow("deep, plain form") << nested(25000) << 1;
    QTest::newRow("deep, after a comment") << nested(25000, "<!-- full parser -->") << 1;
    // One level over XmlTree::maxDepth must already be refused, while exactly maxDepth is read in
    // nestingWithinTheLimitIsRead.
    QTest::newRow("just over the limit") << nested(XmlTree::maxDepth + 1) << 1;
}

void TestReaders::unreadableTextIsAnErrorWithItsLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    QVERIFY(TestSupport::writeAll(path, bytes));
    for (const auto &reader : readers()) {
        ReadError error;
        // Every reader must refuse the same bytes and report the same path and line, with a
        // non-empty reason and a message text that includes the path.
        QVERIFY2(!reader.second(path, &error), qPrintable(reader.first));
        QCOMPARE(error.path, path);
        QCOMPARE(error.line, qint64(line));
        QVERIFY(!error.reason.isEmpty());
        QVERIFY(error.text().contains(path));
    }
    // Reading never changes the file.
    QCOMPARE(TestSupport::readAll(path), bytes);
}

void TestReaders::specialAndHugeFilesAreRefusedBeforeReading_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasonKey");
    // A link to /dev/zero would give bytes without end if it were opened and read, so it must be
    // refused as not regular.
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero") << QStringLiteral("readNotRegular");
    // Opening a FIFO for reading blocks until a writer appears and none ever does, so the check
    // has to come before the open, or the test hangs.
    QTest::newRow("fifo without writer") << QStringLiteral("fifo") << QStringLiteral("readNotRegular");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("readNotRegular");
    QTest::newRow("dangling link") << QStringLiteral("dangling") << QStringLiteral("readNotRegular");
    QTest::newRow("over the size limit") << QStringLiteral("huge") << QStringLiteral("readTooLarge");
}

void TestReaders::specialAndHugeFilesAreRefusedBeforeReading()
{
    QFETCH(QString, kind);
    QFETCH(QString, reasonKey);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.xml"));
    if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
    else {
        // Sparse: the size is checked before a byte is read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("<Parameters/>") > 0);
        QVERIFY(file.resize(XmlTree::maxFileSize + 1));
    }
    for (const auto &reader : readers()) {
        ReadError error;
        QVERIFY2(!reader.second(path, &error), qPrintable(reader.first));
        QCOMPARE(error.path, path);
        QCOMPARE(error.line, qint64(0));
        // Only the part of the translated message before its first % is compared, because the text
        // filled in for the placeholder varies.
        QVERIFY2(error.reason.startsWith(langText(reasonKey).section(QLatin1Char('%'), 0, 0)),
            qPrintable(error.reason));
    }
}

void TestReaders::missingStoreAndListAreEmptyOtherFilesAreErrors()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.xml"));
    ReadError error;
    // A missing project list or macro store is not an error: each reader gives an empty list and
    // leaves the error unset.
    const std::optional<QList<Project>> list = XmlStore::loadProjectList(path, &error);
    QVERIFY(list && list->isEmpty());
    const std::optional<QList<Macro>> macros = MacroStore::loadMacroStore(path, &error);
    QVERIFY(macros && macros->isEmpty());
    QVERIFY(!error.isSet());
    for (const auto &reader : readers()) {
        // The two readers already checked above are skipped; every other reader must report a
        // missing file with the readMissing text.
        if (reader.first == QLatin1String("project list") || reader.first == QLatin1String("macro store"))
            continue;
        ReadError missing;
        QVERIFY2(!reader.second(path, &missing), qPrintable(reader.first));
        QCOMPARE(missing.reason, langText(QStringLiteral("readMissing")));
    }
    // A file that is there but holds no profile or macro is not one to import.
    QVERIFY(TestSupport::writeAll(path, "<Parameters/>"));
    // The error from the checks above is reused, so each reason is compared right after the call
    // that set it.
    QVERIFY(!XmlStore::loadProfileFile(path, &error));
    QCOMPARE(error.reason, langText(QStringLiteral("readNoProfile")));
    QVERIFY(!MacroStore::loadMacroExchange(path, &error));
    QCOMPARE(error.reason, langText(QStringLiteral("readNoMacro")));
}

void TestReaders::nestingWithinTheLimitIsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    // The same two forms used by the too-deep rows: plain nesting and nesting after a comment. At
    // exactly maxDepth both must load.
    for (const QByteArray &prefix : {QByteArray(), QByteArray("<!-- full parser -->")}) {
        QVERIFY(TestSupport::writeAll(path, nested(XmlTree::maxDepth, prefix)));
        ReadError error;
        QVERIFY2(MacroStore::loadMacroStore(path, &error).has_value(), qPrintable(error.text()));
    }
}

void TestReaders::countsIdsAndNamesAreBounded_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("line");

    const QByteArray profile = "<profile index=\"%1\" name=\"p\"/>\n";
    QByteArray profiles = "<Parameters>\n";
    for (int i = 1; i <= XmlStore::maxProfiles + 1; ++i)
        profiles += QByteArray(profile).replace("%1", QByteArray::number(i));
    QTest::newRow("too many profiles") << QStringLiteral("project") << profiles + "</Parameters>"
                                       << langText(QStringLiteral("readTooMany")).arg(XmlStore::maxProfiles).arg(QStringLiteral("profile"))
                                       << XmlStore::maxProfiles + 2;
    QTest::newRow("profile id twice") << QStringLiteral("project")
                                      << QByteArray("<Parameters>\n<profile index=\"2\"/>\n<profile index=\"2\"/>\n</Parameters>")
                                      << langText(QStringLiteral("readDuplicate")).arg(2).arg(QStringLiteral("profile")) << 3;
    QTest::newRow("key id twice in a layer")
        << QStringLiteral("profile file")
        << QByteArray("<Parameters>\n<profile>\n<key1>\n<item index=\"9\"/>\n<item index=\"9\"/>\n</key1></profile></Parameters>")
        << langText(QStringLiteral("readDuplicate")).arg(9).arg(QStringLiteral("item")) << 5;
    QTest::newRow("macro id twice") << QStringLiteral("macro store")
                                    << QByteArray("<Parameters>\n<macro index=\"1\"/>\n<macro index=\"1\"/></Parameters>")
                                    << langText(QStringLiteral("readDuplicate")).arg(1).arg(QStringLiteral("macro")) << 3;
    QByteArray macros = "<Parameters>";
    for (int i = 1; i <= MacroStore::maxMacros + 1; ++i)
        macros += "<macro index=\"" + QByteArray::number(i) + "\"/>";
    QTest::newRow("too many macros") << QStringLiteral("macro store") << macros + "</Parameters>"
                                     << langText(QStringLiteral("readTooMany")).arg(MacroStore::maxMacros).arg(QStringLiteral("macro"))
                                     << 1;
    const QByteArray events = "<Parameters><macro>" + QByteArray("<item/>").repeated(MacroStore::maxEvents + 1)
        + "</macro></Parameters>";
    QTest::newRow("too many events") << QStringLiteral("macro file") << events
                                     << langText(QStringLiteral("readTooMany")).arg(MacroStore::maxEvents).arg(QStringLiteral("item"))
                                     << 1;
    QByteArray known = "<project>";
    // The loop runs from 0 through maxKnownProjects inclusive, which writes maxKnownProjects+1
    // items, one more than allowed.
    for (int i = 0; i <= XmlStore::maxKnownProjects; ++i)
        known += "<item name=\"p\" path=\"/nowhere\"/>";
    QTest::newRow("too many known projects") << QStringLiteral("project list") << known + "</project>"
                                             << langText(QStringLiteral("readTooMany")).arg(XmlStore::maxKnownProjects).arg(QStringLiteral("item"))
                                             << 1;
    QTest::newRow("name too long") << QStringLiteral("macro file")
                                   << "<Parameters>\n<macro name=\"" + QByteArray(XmlChecker::maxNameLength + 1, 'n') + "\"/></Parameters>"
                                   << langText(QStringLiteral("readNameTooLong")).arg(XmlChecker::maxNameLength) << 2;
    QTest::newRow("control character in a profile name")
        << QStringLiteral("profile file") << QByteArray("<Parameters>\n\n<profile name=\"a&#x9b;2J\"/></Parameters>")
        << langText(QStringLiteral("readBadName")) << 3;
    QTest::newRow("line break in a model code")
        << QStringLiteral("device file") << QByteArray("<Parameters device=\"a&#10;b\"/>")
        << langText(QStringLiteral("readBadName")) << 1;
    QTest::newRow("control character in a listed name")
        << QStringLiteral("project list") << QByteArray("<project>\n<item name=\"&#x1b;\" path=\"/x\"/></project>")
        << langText(QStringLiteral("readMalformed")).section(QLatin1Char('%'), 0, 0) << 2;
}

void TestReaders::countsIdsAndNamesAreBounded()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.xml"));
    QVERIFY(TestSupport::writeAll(path, bytes));
    // Only the reader with the row's label is run; a label missing from readers() ends in QFAIL
    // instead of passing silently.
    for (const auto &candidate : readers()) {
        if (candidate.first != reader)
            continue;
        ReadError error;
        QVERIFY(!candidate.second(path, &error));
        QVERIFY2(error.reason.startsWith(reason), qPrintable(error.text()));
        QCOMPARE(error.line, qint64(line));
        return;
    }
    QFAIL("no such reader");
}

void TestReaders::writtenNamesAlwaysReadBack()
{
    QTemporaryDir dir;
    // The typed name holds an escape sequence, a tab and U+0085, and is padded to well past
    // XmlChecker::maxNameLength.
    const QString typed = QStringLiteral("a\x1b[2J\tb\u0085") + QString(2000, QLatin1Char('n'));
    // The expected read-back turns each of the escape, the tab and U+0085 into one space and cuts
    // the name to maxNameLength, so whatever the writer stored must pass the reader's name checks.
    const QString plain = QString(QStringLiteral("a [2J b ") + QString(2000, QLatin1Char('n'))).left(XmlChecker::maxNameLength);
    Project project;
    project.setPath(dir.filePath(QStringLiteral("p.zelt")));
    project.setName(typed);
    Profile profile;
    profile.setIndex(1);
    profile.setName(typed);
    project.setProfiles({profile});
    // The project and its profile are written and loaded again, and both names must come back in
    // the plain form.
    QVERIFY(XmlStore::writeProject(project));
    ReadError error;
    const std::optional<Project> read = XmlStore::loadProject(project, &error);
    QVERIFY2(read, qPrintable(error.text()));
    QCOMPARE(read->name(), plain);
    QCOMPARE(read->profiles().at(0).name(), plain);

    Macro macro;
    macro.setIndex(1);
    macro.setName(typed);
    macro.setEvents({MacroEvent(1, QStringLiteral("key"), typed, 65, QStringLiteral("down"))});
    const QString store = dir.filePath(QStringLiteral("macro.xml"));
    // The same holds for the macro store: the macro name and its event name must both come back
    // plain.
    QVERIFY(MacroStore::saveMacros(store, {macro}));
    const std::optional<QList<Macro>> macros = MacroStore::loadMacroStore(store, &error);
    QVERIFY2(macros, qPrintable(error.text()));
    QCOMPARE(macros->at(0).name(), plain);
    QCOMPARE(macros->at(0).events().at(0).name(), plain);
}

void TestReaders::startupListThatCannotBeReadGivesDefaultsAndSaysWhy()
{
    QTemporaryDir data;
    QVERIFY(TestSupport::writeAll(data.filePath(QStringLiteral("project/Tamor_68.zelt")), "<Parameters/>"));
    const QString listFile = data.filePath(QStringLiteral("project.xml"));
    // The project list is too deep to read while a default project file exists, so the start must
    // still have something to show.
    QVERIFY(TestSupport::writeAll(listFile, nested(25000)));
    ReadError error;
    // Given a list it cannot read, initialProjects still returns the one default project for the
    // named model and reports why the list was not used, with the readTooDeep reason and the depth
    // limit filled in.
    const QList<Project> projects
        = ProjectList::initialProjects(listFile, data.path(), {QStringLiteral("Tamor_68")}, &error);
    QCOMPARE(projects.size(), 1);
    QCOMPARE(error.path, listFile);
    QCOMPARE(error.reason, langText(QStringLiteral("readTooDeep")).arg(XmlTree::maxDepth));
}

void TestReaders::domDocumentIsVettedFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    QVERIFY(TestSupport::writeAll(path, nested(25000, "<!-- x -->")));
    // readDocument gives a null document both for nesting past the limit and for a link to a
    // device, so DOM callers get the same pre-checks as the readers.
    QVERIFY(XmlStore::readDocument(path).isNull());
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.xml"))));
    QVERIFY(XmlStore::readDocument(dir.filePath(QStringLiteral("zero.xml"))).isNull());
    QVERIFY(TestSupport::writeAll(path, "<Parameters device=\"D\"/>"));
    // A good file still reads, and readRoot exposes its root attributes.
    QCOMPARE(XmlStore::readRoot(path).attribute(QStringLiteral("device")), QStringLiteral("D"));
}

void TestReaders::keptCopyHoldsTheBytesUnderAFreeName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zelt"));
    const QByteArray bytes("<Parameters name=\"Caf\xe9\"/>");
    QVERIFY(TestSupport::writeAll(path, bytes));
    QString error;
    // Keeping the same file twice must give two distinct names; the source is left untouched and
    // both copies hold its bytes.
    const QString first = UnreadableCopy::keep(path, &error);
    const QString second = UnreadableCopy::keep(path, &error);
    QVERIFY2(!first.isEmpty() && !second.isEmpty(), qPrintable(error));
    QVERIFY(first != second);
    // The name is the full source path followed by ".unreadable-", an eight-digit group, a
    // six-digit group and an optional numeric suffix.
    QVERIFY(QRegularExpression(QStringLiteral("^%1\\.unreadable-\\d{8}-\\d{6}(-\\d+)?$")
                                   .arg(QRegularExpression::escape(path)))
                .match(first)
                .hasMatch());
    QCOMPARE(TestSupport::readAll(first), bytes);
    QCOMPARE(TestSupport::readAll(second), bytes);
    QCOMPARE(TestSupport::readAll(path), bytes);
}

void TestReaders::keptCopyRefusesSpecialFiles()
{
    QTemporaryDir dir;
    const QString zero = dir.filePath(QStringLiteral("zero.zelt"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    QString error;
    // Copying from a link to a device or from a missing path gives an empty name and fills the
    // error.
    QVERIFY(UnreadableCopy::keep(zero, &error).isEmpty());
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(UnreadableCopy::keep(dir.filePath(QStringLiteral("missing")), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    // QDir::System is needed for the listing to show the link to a device; afterwards only that
    // link may be left, so a failed keep leaves no partial copy behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList {QStringLiteral("zero.zelt")});
}

// Every start reads several small files with a limit of tens of megabytes: what a read costs
// follows the file, not the limit. Run in a child whose address space cannot hold the limit.
void TestReaders::smallFileTakesLittleMemoryWhateverTheLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.xml"));
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project/>\n";
    QVERIFY(TestSupport::writeAll(path, bytes));
    // The first field of /proc/self/statm is the total program size in pages; multiplied by the
    // page size it gives the bytes already mapped.
    QFile statm(QStringLiteral("/proc/self/statm"));
    QVERIFY(statm.open(QIODevice::ReadOnly));
    const rlim_t used
        = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
    // The read is allowed up to 512 MiB, far more than the child's 64 MiB of headroom, so a reader
    // that reserves room for its limit instead of for the file fails.
    constexpr qint64 limit = 512LL * 1024 * 1024;

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The address space is capped at what is in use plus 64 MiB; an allocation past that
        // throws bad_alloc, which gives exit code 2, or ends the child by a signal.
        const rlimit room {used + 64 * 1024 * 1024, used + 64 * 1024 * 1024};
        setrlimit(RLIMIT_AS, &room);
        try {
            QByteArray read;
            ReadError error;
            const bool ok = BoundedFile::read(path, limit, &read, &error) == BoundedFile::Outcome::Read
                && read == bytes;
            // _exit ends the child without running exit handlers or static destructors inherited
            // from the test process.
            _exit(ok ? 0 : 1);
        } catch (const std::bad_alloc &) {
            _exit(2);
        }
    }
    int status = 0;
    pid_t ended = 0;
    // Polls without blocking up to 200 times, 50 ms apart, for about 10 seconds in all, and keeps
    // the event loop running in between.
    for (int i = 0; i < 200 && ended == 0; ++i) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0)
            QTest::qWait(50);
    }
    // A child that never ends is killed and reaped, so it does not outlive the test.
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        QFAIL("the read did not end");
    }
    // A child ended by a signal, or one that exited with code 2 after bad_alloc, counts as out of
    // memory; exit code 1 means the read failed or returned other bytes.
    QVERIFY2(WIFEXITED(status), "the read ran out of memory");
    QVERIFY2(WEXITSTATUS(status) != 2, "the read ran out of memory");
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_GUILESS_MAIN(TestReaders)
#include "tst_readers.moc"
