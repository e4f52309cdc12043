/*
 * Runs the built zeltc program as a child process and checks its exit codes, its messages on
 * standard error and the files it writes or must leave alone. zeltc() starts the program and
 * gathers a Run; golden() and goldenArgs() point a build at the checked-in project, device file
 * and macro file. The golden build is pinned by a SHA-256 of its image and compared with a
 * Compiler run in this process. Dump output is matched line by line. Each wrong-input row runs in
 * a fresh temporary folder whose files must read back unchanged.
 */
#include "compiler/compiler.h"
#include "compiler/hdfile.h"
#include "macro/macrostore.h"
#include "model/xmlstore.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The command-line compiler as a user runs it: exit codes, messages, the files it writes.

namespace {

// What one run left behind: the exit code, or -1 if it timed out or did not exit normally, and
// both output streams as text.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run zeltc(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(ZELTC_PATH), args);
    Run run;
    // Waits at most 30 seconds; on a timeout the Run keeps -1 and empty text, so any row expecting
    // a code fails.
    if (!process.waitForFinished(30000))
        return run;
    // A crash also gives -1, so a crash cannot pass for a real exit code such as 1 or 2.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read only after the process has ended and are decoded as UTF-8.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString golden(const char *name)
{
    // ZELT_TEST_DATA_DIR is a string literal, joined to the subfolder at compile time.
    return QStringLiteral(ZELT_TEST_DATA_DIR "/compiler/golden/") + QLatin1String(name);
}

QStringList goldenArgs(const QString &output)
{
    // A build that names the device file and the macro file itself, rather than leaving them to
    // defaults.
    return {QStringLiteral("build"), golden("Tamor_68.zelt"), QStringLiteral("--matching"),
        golden("VARNOK Tamor.xml"), QStringLiteral("--macros"), golden("macro.xml"), QStringLiteral("-o"),
        output};
}

// The golden project holds one or more assignments of every kind, every lighting table kind
// and two macros; any change of a byte of its image changes this hash.
const char goldenImageHash[] = "0b98e130906856544bfb7d51415f5c64cd64edbeee4c147396183644981ed8da";

} // namespace

class TestZeltc : public QObject
{
    Q_OBJECT

private slots:
    void goldenProjectBuildsToAFixedImage()
    {
        // The folder and the image in it are removed when the test ends.
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("tamor.hd"));
        const Run run = zeltc(goldenArgs(output));
        // On failure the program's standard error is shown as the message.
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("wrote")));

        // The image is read back through HdFile, so the hash covers the image bytes alone and the
        // device name is checked on its own.
        const HdFile::ReadResult file = HdFile::read(output);
        QVERIFY2(file.ok, qPrintable(file.error));
        QCOMPARE(file.device, QStringLiteral("VARNOK Tamor"));
        // The hex text of the SHA-256 of the image must equal the recorded value exactly.
        QCOMPARE(QString::fromLatin1(
                     QCryptographicHash::hash(file.image.bytes(), QCryptographicHash::Sha256).toHex()),
            QLatin1String(goldenImageHash));

        // The same inputs compiled in this process give the same image.
        Project listed;
        // A Project carrying only device and path is handed to readProject, and the project it
        // returns is compiled.
        listed.setDevice(QStringLiteral("VARNOK Tamor"));
        listed.setPath(golden("Tamor_68.zelt"));
        const Project project = XmlStore::readProject(listed);
        // The same three inputs as the command line; equal images show that the command-line path
        // produces what Compiler produces.
        const CompileResult result
            = Compiler().compile(project, XmlStore::readMatching(golden("VARNOK Tamor.xml")),
                MacroStore::loadMacroFile(golden("macro.xml")));
        QVERIFY(result.ok());
        // Compared as whole images, not just by hash.
        QVERIFY(result.image == file.image);
    }

    void dumpReadsBackWhatWasAssigned()
    {
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("tamor.hd"));
        // The image is built first; a failed build stops the test here.
        QCOMPARE(zeltc(goldenArgs(output)).exitCode, 0);
        const Run run = zeltc({QStringLiteral("dump"), output});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Each line only has to appear somewhere in the output; order and any other lines are not
        // checked. Key 21 is listed twice with different actions.
        const QStringList expected = {
            QStringLiteral("device: VARNOK Tamor"),
            QStringLiteral("key  21: 03 00 e9 00  multimedia Volume Up"),
            QStringLiteral("key  22: 0b 00 01 00  mouse Mouse Left"),
            QStringLiteral("key  23: 0b 01 00 00  mouse Scroll Down"),
            QStringLiteral("key  24: 20 03 00 00  lighting Brightness Up"),
            QStringLiteral("key  25: 07 01 00 00  Win Lock Key"),
            QStringLiteral("key  27: 00 03 04 00  key Left Ctrl + Left Shift + A"),
            QStringLiteral("key  28: 04 00 01 03  macro in slot 0, Play Multiple Times, repeat 3"),
            QStringLiteral("key  29: 04 01 00 01  macro in slot 1"),
            QStringLiteral("key  30: 0e 01 00 00  switch to the profile at position 1"),
            QStringLiteral("key  31: 10 00 00 00  TAP key"),
            QStringLiteral("key 105: 01 00 00 00  Fn1"),
            QStringLiteral("key  43: 00 00 32 00  key Non-US # and ~"),
            QStringLiteral("key  46: 00 10 05 00  key Right Ctrl + B"),
            QStringLiteral("key  21: 0e 00 00 00  switch to the profile at position 0"),
            QStringLiteral("key-area lighting: 4 presets listed"),
            QStringLiteral("2: mode 1, direction 2, colours 255,0,0 and 0,255,0"),
            QStringLiteral("2: state 1, mode 3, direction 1"),
            QStringLiteral("3 (key colours, strip colours); 4"),
            QStringLiteral("win-lock options: 0x0c (Disable Windows Key, Disable Shift + TAB)"),
            QStringLiteral("position 2: empty"),
            QStringLiteral("lamps: 1 2 4"),
            QStringLiteral("macro record 0: slot 1, 4 events"),
            QStringLiteral("3 ms release C"),
            QStringLiteral("macro record 1: slot 0, 4 events"),
            QStringLiteral("3 ms press   mouse middle"),
        };
        // The failure text shows the missing line, then the whole output after a --- separator.
        for (const QString &line : expected)
            QVERIFY2(run.out.contains(line), qPrintable(line + QStringLiteral("\n---\n") + run.out));
        // Records are numbered from 0, so with records 0 and 1 listed, a record 2 would be an
        // extra one.
        QVERIFY(!run.out.contains(QStringLiteral("record 2")));
    }

    void defaultsComeFromTheDataFolder()
    {
        // The build names only the project and the data folder, so the device description it uses
        // must come from that folder.
        TempDataFolder data;
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("default.hd"));
        const Run run
            = zeltc({QStringLiteral("build"), data.path() + QStringLiteral("/project/Tamor_68.zelt"),
                QStringLiteral("--data"), data.path(), QStringLiteral("-o"), output});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const HdFile::ReadResult file = HdFile::read(output);
        QVERIFY(file.ok);
        QCOMPARE(file.device, QStringLiteral("VARNOK Tamor"));

        // --device names another model of the data folder; the image file carries that name.
        const Run other = zeltc({QStringLiteral("build"),
            data.path() + QStringLiteral("/project/Tamor_68.zelt"), QStringLiteral("--data=") + data.path(),
            QStringLiteral("--device"), QStringLiteral("VARNOK Sorel"), QStringLiteral("-o"), output});
        QVERIFY2(other.exitCode == 0, qPrintable(other.err));
        QCOMPARE(HdFile::read(output).device, QStringLiteral("VARNOK Sorel"));
    }

    void dumpShowsControlCharactersOfTheFileEscaped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("escape.hd"));
        // The file is written directly, with control characters in the device name and a
        // default-constructed image, to see how dump prints a name the compiler did not write.
        QVERIFY(HdFile::write(path, QStringLiteral("\x1b]0;owned\x07\x1b[2J"), DownloadImage()));
        const Run run = zeltc({QStringLiteral("dump"), path});
        QCOMPARE(run.exitCode, 0);
        // Each control character must appear as a backslash-x escape, and the line must still end
        // with a real newline.
        QVERIFY2(run.out.contains(QStringLiteral("device: \\x1b]0;owned\\x07\\x1b[2J\n")), qPrintable(run.out));
        // Neither raw character may appear anywhere in the output.
        QVERIFY(!run.out.contains(QLatin1Char('\x1b')) && !run.out.contains(QLatin1Char('\x07')));
    }

    void wrongInput_data()
    {
        // Each row gives the arguments, the expected exit code and a part of the expected standard
        // error. Code 2 marks a problem with the arguments themselves, code 1 a problem with the
        // files they name. Placeholder words such as OUT or PROJECT are swapped in wrongInput for
        // files in that row's folder.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QString project = golden("Tamor_68.zelt");
        const QString matching = golden("VARNOK Tamor.xml");
        // OUT becomes the output path, which wrongInput checks was never created.
        const QString out = QStringLiteral("OUT");
        QTest::newRow("no verb arguments")
            << QStringList {QStringLiteral("build")} << 2 << "no project file given";
        QTest::newRow("no output") << QStringList {QStringLiteral("build"), project} << 2
                                   << "no output file given";
        QTest::newRow("-o without a name") << QStringList {QStringLiteral("build"), project,
            QStringLiteral("-o")} << 2 << "-o needs a file name";
        QTest::newRow("unknown option") << QStringList {QStringLiteral("build"), project,
            QStringLiteral("--fast"), QStringLiteral("-o"), out}
                                        << 2 << "unknown option --fast";
        QTest::newRow("--device without a value") << QStringList {QStringLiteral("build"), project,
            QStringLiteral("-o"), out, QStringLiteral("--device")}
                                                  << 2 << "--device needs a value";
        // The message carries the path as given, then the reason it could not be read.
        QTest::newRow("missing project") << QStringList {QStringLiteral("build"),
            QStringLiteral("/nonexistent/p.zelt"), QStringLiteral("-o"), out}
                                         << 1 << "project file /nonexistent/p.zelt: The file does not exist";
        QTest::newRow("broken project") << QStringList {QStringLiteral("build"), QStringLiteral("BROKEN"),
            QStringLiteral("--matching"), matching, QStringLiteral("-o"), out}
                                        << 1 << ", line 3: The file is not well-formed XML";
        // A macro file is XML but names no device, so it is refused as a project.
        QTest::newRow("not a project")
            << QStringList {QStringLiteral("build"), golden("macro.xml"), QStringLiteral("-o"), out} << 1
            << "names no device";
        QTest::newRow("unknown model") << QStringList {QStringLiteral("build"), project,
            QStringLiteral("--device"), QStringLiteral("NOPE"), QStringLiteral("--data"),
            QStringLiteral(ZELT_TEST_DATA_DIR), QStringLiteral("-o"), out}
                                       << 1 << "no device description for \"NOPE\"";
        QTest::newRow("missing data folder") << QStringList {QStringLiteral("build"), project,
            QStringLiteral("--data"), QStringLiteral("/nonexistent"), QStringLiteral("-o"), out}
                                             << 1 << "data folder /nonexistent does not exist";
        QTest::newRow("missing macro file") << QStringList {QStringLiteral("build"), project,
            QStringLiteral("--matching"), matching, QStringLiteral("--macros"),
            QStringLiteral("/nonexistent/m.xml"), QStringLiteral("-o"), out}
                                            << 1 << "macro file /nonexistent/m.xml: The file does not exist";
        // What cannot be read is never compiled into an empty image.
        const auto build = [&](const char *projectFile, const char *matchingFile, const char *macroFile) {
            return QStringList {QStringLiteral("build"), QLatin1String(projectFile), QStringLiteral("--matching"),
                QLatin1String(matchingFile), QStringLiteral("--macros"), QLatin1String(macroFile),
                QStringLiteral("-o"), out};
        };
        QTest::newRow("latin-1 project") << build("LATIN1", "MATCHING", "MACROS") << 1
                                         << "latin1.zelt, line 2: The file is not well-formed XML";
        QTest::newRow("deep project") << build("DEEP", "MATCHING", "MACROS") << 1
                                      << "deep.xml, line 1: Elements are nested deeper than 48 levels";
        QTest::newRow("deep device file") << build("PROJECT", "DEEP", "MACROS") << 1
                                          << "cannot read device description";
        QTest::newRow("deep macro store") << build("PROJECT", "MATCHING", "DEEP") << 1
                                          << "cannot read macro file";
        // zero.zelt is a link to /dev/zero, which never ends, so it must be refused as not a
        // regular file rather than read.
        QTest::newRow("project is /dev/zero") << build("ZERO", "MATCHING", "MACROS") << 1
                                              << "zero.zelt: This is not a regular file";
        QTest::newRow("device file without keys") << build("PROJECT", "NOKEYS", "MACROS") << 1
                                                  << "describes no keys";
        QTest::newRow("strip without positions") << build("PROJECT", "NOSTRIP", "MACROS") << 1
                                                 << "has a light strip but no strip LED positions";
        // emptymacros.xml defines no macros; both missing references are reported in one message,
        // joined by a comma.
        QTest::newRow("keys name missing macros")
            << build("PROJECT", "MATCHING", "EMPTYMACROS") << 1
            << "profile 1 layer 1 key 28 names macro 7, profile 1 layer 1 key 29 names macro 3";
        // An output path equal to an input must be refused, since writing it would replace that
        // input.
        QTest::newRow("output is the project") << QStringList {QStringLiteral("build"), QStringLiteral("PROJECT"),
            QStringLiteral("--matching"), QStringLiteral("MATCHING"), QStringLiteral("--macros"),
            QStringLiteral("MACROS"), QStringLiteral("-o"), QStringLiteral("PROJECT")}
                                               << 1 << "is the input";
        // macrolink.hd is a link to macros.xml, so the same-file check must follow links: a
        // different path names the same file.
        QTest::newRow("output links to the macros") << QStringList {QStringLiteral("build"),
            QStringLiteral("PROJECT"), QStringLiteral("--matching"), QStringLiteral("MATCHING"),
            QStringLiteral("--macros"), QStringLiteral("MACROS"), QStringLiteral("-o"), QStringLiteral("MACROLINK")}
                                                    << 1 << "is the input";
        // The download verb takes no -o and must refuse the same project with the same file name
        // and line.
        QTest::newRow("download of a broken project")
            << QStringList {QStringLiteral("download"), QStringLiteral("LATIN1"), QStringLiteral("--matching"),
                   QStringLiteral("MATCHING"), QStringLiteral("--macros"), QStringLiteral("MACROS")}
            << 1 << "latin1.zelt, line 2";
        QTest::newRow("control characters are shown, not sent")
            << QStringList {QStringLiteral("build"), QStringLiteral("ESCAPES"), QStringLiteral("-o"), out} << 1
            << "no device description for \"\\x9b2J\\u{202e}x\"";
        // long.xml's macro 3 has 128 events, one more than the stated 127; macro 7 is there too
        // because the project's keys name macros 3 and 7.
        QTest::newRow("too many events")
            << QStringList {QStringLiteral("build"), project, QStringLiteral("--matching"), matching,
                   QStringLiteral("--macros"), QStringLiteral("LONGMACRO"), QStringLiteral("-o"), out}
            << 1 << "Macro 3 has 128 events; the keyboard holds at most 127 per macro.";
        // Pointing emulate's --socket at an existing regular file must be refused, and the file
        // stays as it was.
        QTest::newRow("emulator socket over a file") << QStringList {QStringLiteral("emulate"),
            QStringLiteral("--socket"), QStringLiteral("PROJECT")}
                                                     << 1 << "exists and is not a socket";
        // dump with no image is a usage error and prints its usage line.
        QTest::newRow("dump usage") << QStringList {QStringLiteral("dump")} << 2
                                    << "usage: zeltc dump IMAGE.hd";
        // A project file is not a valid image, so dump refuses it.
        QTest::newRow("dump of a project")
            << QStringList {QStringLiteral("dump"), project} << 1 << "not valid";
        QTest::newRow("dump of nothing")
            << QStringList {QStringLiteral("dump"), QStringLiteral("/nonexistent.hd")} << 1
            << "cannot open /nonexistent.hd";
        QTest::newRow("dump of /dev/zero")
            << QStringList {QStringLiteral("dump"), QStringLiteral("ZEROHD")} << 1 << "This is not a regular file";
    }

    void wrongInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        // Each row gets a fresh folder, so nothing one row writes can affect another.
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("out.hd"));
        // A macro of 128 key events, 5 ms apart, alternating down on even steps and up on odd
        // steps.
        QString longMacro = QStringLiteral("<Parameters><macro index=\"3\" name=\"Long\">");
        for (int i = 0; i < 128; ++i)
            longMacro += QStringLiteral("<item delay=\"5\" type=\"key\" keyCode=\"65\" state=\"%1\"/>")
                             .arg(i % 2 ? QStringLiteral("up") : QStringLiteral("down"));
        longMacro += QStringLiteral("</macro><macro index=\"7\"/></Parameters>");
        // 25000 opening tags followed by 25000 closing ones: well-formed, but far deeper than the
        // reader allows.
        const QByteArray deep = QByteArray("<a>").repeated(25000) + QByteArray("</a>").repeated(25000);
        // Every file any row may refer to; all are written for each row and all must read back
        // unchanged at the end.
        const QMap<QString, QByteArray> files = {
            {QStringLiteral("broken.zelt"), "<?xml version=\"1.0\"?>\n<Parameters device=\"X\">\n<profile </Parameters>\n"},
            {QStringLiteral("long.xml"), longMacro.toUtf8()},
            {QStringLiteral("latin1.zelt"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters device=\"VARNOK Tamor\" name=\"Caf\xe9\"/>\n"},
            {QStringLiteral("deep.xml"), deep},
            {QStringLiteral("project.zelt"), TestSupport::readAll(golden("Tamor_68.zelt"))},
            {QStringLiteral("matching.xml"), TestSupport::readAll(golden("VARNOK Tamor.xml"))},
            {QStringLiteral("macros.xml"), TestSupport::readAll(golden("macro.xml"))},
            {QStringLiteral("nokeys.xml"), "<Parameters device=\"VARNOK Tamor\" keyLight=\"1\" stripLight=\"0\"/>"},
            {QStringLiteral("nostrip.xml"), "<Parameters device=\"VARNOK Tamor\" stripLight=\"1\"><Esc index=\"21\"/></Parameters>"},
            {QStringLiteral("emptymacros.xml"), "<Parameters/>"},
            {QStringLiteral("escapes.zelt"), "<Parameters device=\"&#x9b;2J&#x202e;x\"/>"},
        };
        for (auto file = files.constBegin(); file != files.constEnd(); ++file)
            QVERIFY(TestSupport::writeAll(dir.filePath(file.key()), file.value()));
        // On Unix QFile::link makes symbolic links, so these rows need /dev/zero and a file system
        // that has links.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.zelt"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.hd"))));
        // A link whose name looks like an image but which points at the macro file.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("macros.xml")), dir.filePath(QStringLiteral("macrolink.hd"))));

        const QMap<QString, QString> placeholders = {{QStringLiteral("OUT"), output},
            {QStringLiteral("BROKEN"), QStringLiteral("broken.zelt")}, {QStringLiteral("LONGMACRO"), QStringLiteral("long.xml")},
            {QStringLiteral("LATIN1"), QStringLiteral("latin1.zelt")}, {QStringLiteral("DEEP"), QStringLiteral("deep.xml")},
            {QStringLiteral("PROJECT"), QStringLiteral("project.zelt")}, {QStringLiteral("MATCHING"), QStringLiteral("matching.xml")},
            {QStringLiteral("MACROS"), QStringLiteral("macros.xml")}, {QStringLiteral("NOKEYS"), QStringLiteral("nokeys.xml")},
            {QStringLiteral("NOSTRIP"), QStringLiteral("nostrip.xml")}, {QStringLiteral("EMPTYMACROS"), QStringLiteral("emptymacros.xml")},
            {QStringLiteral("ZERO"), QStringLiteral("zero.zelt")}, {QStringLiteral("ZEROHD"), QStringLiteral("zero.hd")},
            {QStringLiteral("MACROLINK"), QStringLiteral("macrolink.hd")}, {QStringLiteral("ESCAPES"), QStringLiteral("escapes.zelt")}};
        // Arguments are replaced in place: OUT becomes the output path, other placeholders become
        // files in the folder, and real paths and options pass unchanged.
        for (QString &arg : args) {
            if (placeholders.contains(arg))
                arg = arg == QLatin1String("OUT") ? output : dir.filePath(placeholders.value(arg));
        }

        const Run run = zeltc(args);
        // Exit code first, then the message; the failure text shows all of standard error.
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Checked for every row: neither raw character from escapes.zelt may appear in any
        // message.
        QVERIFY(!run.err.contains(QChar(0x9b)) && !run.err.contains(QChar(0x202e)));
        // A refused run must not leave an output file, not even a partial one.
        QVERIFY(!QFile::exists(output));
        // A refused run leaves every file it was given as it was.
        for (auto file = files.constBegin(); file != files.constEnd(); ++file)
            QCOMPARE(TestSupport::readAll(dir.filePath(file.key())), file.value());
    }
};

// Runs without a GUI application; the checks only start processes and read files.
QTEST_GUILESS_MAIN(TestZeltc)
#include "tst_zeltc.moc"
