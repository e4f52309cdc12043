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
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString golden(const char *name)
{
    return QStringLiteral(ZELT_TEST_DATA_DIR "/compiler/golden/") + QLatin1String(name);
}

QStringList goldenArgs(const QString &output)
{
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
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("tamor.hd"));
        const Run run = zeltc(goldenArgs(output));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("wrote")));

        const HdFile::ReadResult file = HdFile::read(output);
        QVERIFY2(file.ok, qPrintable(file.error));
        QCOMPARE(file.device, QStringLiteral("VARNOK Tamor"));
        QCOMPARE(QString::fromLatin1(
                     QCryptographicHash::hash(file.image.bytes(), QCryptographicHash::Sha256).toHex()),
            QLatin1String(goldenImageHash));

        // The same inputs compiled in this process give the same image.
        Project listed;
        listed.setDevice(QStringLiteral("VARNOK Tamor"));
        listed.setPath(golden("Tamor_68.zelt"));
        const Project project = XmlStore::readProject(listed);
        const CompileResult result
            = Compiler().compile(project, XmlStore::readMatching(golden("VARNOK Tamor.xml")),
                MacroStore::loadMacroFile(golden("macro.xml")));
        QVERIFY(result.ok());
        QVERIFY(result.image == file.image);
    }

    void dumpReadsBackWhatWasAssigned()
    {
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("tamor.hd"));
        QCOMPARE(zeltc(goldenArgs(output)).exitCode, 0);
        const Run run = zeltc({QStringLiteral("dump"), output});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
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
        for (const QString &line : expected)
            QVERIFY2(run.out.contains(line), qPrintable(line + QStringLiteral("\n---\n") + run.out));
        QVERIFY(!run.out.contains(QStringLiteral("record 2")));
    }

    void defaultsComeFromTheDataFolder()
    {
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

    void wrongInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QString project = golden("Tamor_68.zelt");
        const QString matching = golden("VARNOK Tamor.xml");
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
        QTest::newRow("missing project") << QStringList {QStringLiteral("build"),
            QStringLiteral("/nonexistent/p.zelt"), QStringLiteral("-o"), out}
                                         << 1 << "project file /nonexistent/p.zelt does not exist";
        QTest::newRow("broken project") << QStringList {QStringLiteral("build"), QStringLiteral("BROKEN"),
            QStringLiteral("--matching"), matching, QStringLiteral("-o"), out}
                                        << 1 << "is not well-formed XML (line 3";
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
                                            << 1 << "macro file /nonexistent/m.xml does not exist";
        QTest::newRow("too many events")
            << QStringList {QStringLiteral("build"), project, QStringLiteral("--matching"), matching,
                   QStringLiteral("--macros"), QStringLiteral("LONGMACRO"), QStringLiteral("-o"), out}
            << 1 << "Macro 3 has 128 events, but the keyboard holds at most 127 per macro.";
        QTest::newRow("dump usage") << QStringList {QStringLiteral("dump")} << 2
                                    << "usage: zeltc dump IMAGE.hd";
        QTest::newRow("dump of a project")
            << QStringList {QStringLiteral("dump"), project} << 1 << "not valid";
        QTest::newRow("dump of nothing")
            << QStringList {QStringLiteral("dump"), QStringLiteral("/nonexistent.hd")} << 1
            << "cannot open /nonexistent.hd";
    }

    void wrongInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("out.hd"));
        const QString broken = dir.filePath(QStringLiteral("broken.zelt"));
        QVERIFY(TestSupport::writeAll(
            broken, "<?xml version=\"1.0\"?>\n<Parameters device=\"X\">\n<profile </Parameters>\n"));
        QString longMacro = QStringLiteral("<Parameters><macro index=\"3\" name=\"Long\">");
        for (int i = 0; i < 128; ++i)
            longMacro += QStringLiteral("<item delay=\"5\" type=\"key\" keyCode=\"65\" state=\"%1\"/>")
                             .arg(i % 2 ? QStringLiteral("up") : QStringLiteral("down"));
        longMacro += QStringLiteral("</macro></Parameters>");
        const QString longMacroPath = dir.filePath(QStringLiteral("long.xml"));
        QVERIFY(TestSupport::writeAll(longMacroPath, longMacro.toUtf8()));

        args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), output);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^BROKEN$")), broken);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^LONGMACRO$")), longMacroPath);

        const Run run = zeltc(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(TestZeltc)
#include "tst_zeltc.moc"
