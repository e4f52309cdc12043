/*
 * Drives a project from edited files to the emulated keyboard through the real main window and
 * download dialog. init writes key, layer, lighting and macro edits into a fresh copy of the
 * default Tamor project and macro store, then opens that project in a new English MainWindow.
 * build() routes the save prompt to a fixed path and triggers compile, and the tests read the
 * result back with HdFile. They compare it with the command-line compiler's output and download
 * it, from the project or from the file, until the keyboard's memory equals the image bytes.
 * cleanup tears the window down before the folders it reads from.
 */
#include "app/mainwindow.h"
#include "app/shellprompts.h"
#include "compiler/hdfile.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "device/writedialog.h"
#include "macro/macrostore.h"
#include "model/xmlstore.h"
#include "shell/datapaths.h"
#include "testsupport.h"

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using TestSupport::assignment;

// The tests read this keyboard's memory and finished flag after a download, and change its latency
// for the screenshot.
VirtualKeyboard *keyboard()
{
    return VirtualTransport::keyboard();
}

} // namespace

// The road from a project to the keyboard, as a user takes it: the default Tamor project with a
// few keys, a macro and a lighting preset, built into an image file by the main window and by
// the command-line compiler, and downloaded into the keyboard emulator from the project and
// from the file.
class TestDownloadE2e : public QObject
{
    Q_OBJECT

private slots:
    // Runs once; the per-test setup and teardown are init and cleanup.
    void initTestCase();
    void init();
    void cleanup();

    void projectDownloadEqualsBuildAndCommandLine();
    void fileDownloadEqualsBuild();
    void screenshot();

private:
    // Opens the download dialog the way the Download button does.
    WriteDialog *openDownloadDialog();
    // Compiles the open project through the main window into out/tamor.hd under the data folder
    // and returns that path; the file exists only if compiling worked, which callers check through
    // HdFile::read.
    QString build();
    // Polls the dialog until it is no longer busy, giving up after 60 seconds, so a stuck download
    // fails the caller's QVERIFY instead of hanging the run.
    bool waitUntilIdle(WriteDialog *dialog) const
    {
        return QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, 60000);
    }

    // Recreated in init, so every test starts from the same default project, matching file and
    // macro store.
    std::unique_ptr<TempDataFolder> m_data;
    // Holds the language setting file for the test, so the window's language choice stays out of
    // the user's own settings.
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<MainWindow> m_window;
    QString m_projectPath;
    // Key indexes from the matching file, set in init and used to find each key's 4-byte entry in
    // the built image; -1 until init runs.
    int m_plainKey = -1;
    int m_macroKey = -1;
};

void TestDownloadE2e::initTestCase()
{
    // Set before the first VirtualTransport::active() call, which the QVERIFY below expects to
    // find the virtual backend.
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    qputenv("ZELT_HID_BACKEND", "virtual");
    QVERIFY(VirtualTransport::active());
}

void TestDownloadE2e::init()
{
    m_data = std::make_unique<TempDataFolder>();
    m_config = std::make_unique<QTemporaryDir>();
    DataPaths::setLanguageSettingFileOverride(m_config->filePath(QStringLiteral("language/language.ini")));
    // Clears the emulated keyboard, so memory or state left by an earlier test cannot match the
    // new image.
    VirtualTransport::active()->reset();

    // The user's edits, as the editors store them in the project file and the macro store.
    m_projectPath = m_data->path() + QStringLiteral("/project/Tamor_68.zelt");
    Project listed;
    listed.setDevice(QStringLiteral("VARNOK Tamor"));
    listed.setPath(m_projectPath);
    // The project is read the way the app lists it, by device name and path.
    Project project = XmlStore::readProject(listed);
    const Matching matching
        = XmlStore::readMatching(m_data->path() + QStringLiteral("/matching/VARNOK Tamor.xml"));
    // More than 10 keys guarantees that keys.at(1) to keys.at(5) below exist.
    QVERIFY(matching.keys().size() > 10);
    QList<Profile> profiles = project.profiles();
    QVERIFY(!profiles.isEmpty());
    Profile &profile = profiles[0];
    const QList<LayoutKey> keys = matching.keys();
    m_plainKey = keys.at(1).index();
    m_macroKey = keys.at(3).index();
    QMap<int, Keyboard> layer1;
    layer1.insert(m_plainKey, assignment(m_plainKey, 1, 0, QStringLiteral("66"))); // B
    layer1.insert(
        keys.at(2).index(), assignment(keys.at(2).index(), 2, 0, QStringLiteral("17,65"))); // Ctrl+A
    layer1.insert(keys.at(3).index(), assignment(keys.at(3).index(), 3, 1, QStringLiteral("1"), 3)); // macro
    layer1.insert(
        keys.at(4).index(), assignment(keys.at(4).index(), 4, 3, QStringLiteral("233"))); // volume up
    // setKey1 replaces the whole layer map of the first profile, so only these four keys are
    // assigned on it; layer 2 gets one key.
    profile.setKey1(layer1);
    QMap<int, Keyboard> layer2;
    layer2.insert(keys.at(5).index(), assignment(keys.at(5).index(), 8, 0x20, QStringLiteral("3")));
    profile.setKey2(layer2);
    QList<LightSetting> lights = profile.lights();
    // At least 10 lights guarantees that lights[1] and lights[6] exist.
    QVERIFY(lights.size() >= 10);
    lights[1].setState(1);
    lights[1].setMode(3);
    lights[1].setRgb1(QColor(10, 200, 30));
    lights[6].setState(1);
    profile.setLights(lights);
    // profiles is a separate list taken from the project, so the edits reach the project only
    // through setProfiles, and the file only through writeProject.
    project.setProfiles(profiles);
    QVERIFY(XmlStore::writeProject(project));

    // Four events with their delays, saved to the same macro store path that both the window and
    // the command-line compiler read.
    Macro macro;
    macro.setIndex(1);
    macro.setName(QStringLiteral("hello"));
    macro.setEvents({MacroEvent(0, QStringLiteral("key"), QStringLiteral("H"), 72, QStringLiteral("down")),
        MacroEvent(40, QStringLiteral("key"), QStringLiteral("H"), 72, QStringLiteral("up")),
        MacroEvent(25, QStringLiteral("mouse"), QStringLiteral("Left"), 240, QStringLiteral("down")),
        MacroEvent(1, QStringLiteral("mouse"), QStringLiteral("Left"), 240, QStringLiteral("up"))});
    QVERIFY(MacroStore::saveMacros(DataPaths::macroStorePath(), {macro}));

    // Created only after the files are written, so the window opens the edited project; English
    // keeps the status and title comparisons valid.
    m_window = std::make_unique<MainWindow>();
    m_window->menuLanguageEnglish();
    m_window->on_pageWelcome_openProject(m_projectPath);
    QVERIFY(m_window->isProjectOpen());
}

void TestDownloadE2e::cleanup()
{
    // Drops the save-path lambda first, then the window, and deletes the folders last, so nothing
    // still refers to a removed folder.
    ShellPrompts::setSaveFileChooser({});
    m_window.reset();
    DataPaths::setLanguageSettingFileOverride(QString());
    m_config.reset();
    m_data.reset();
}

WriteDialog *TestDownloadE2e::openDownloadDialog()
{
    m_window->on_btnWrite_clicked();
    auto *dialog = m_window->findChild<WriteDialog *>();
    // Returns null when no dialog was created or it never got exposed; callers QVERIFY the result.
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

QString TestDownloadE2e::build()
{
    const QString path = m_data->path() + QStringLiteral("/out/tamor.hd");
    // The out folder does not exist in a fresh data folder, so it is created before compiling
    // writes there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ShellPrompts::setSaveFileChooser(
        [path](QWidget *, const QString &, const QString &, const QString &) { return path; });
    m_window->on_btnCompile_clicked();
    return path;
}

void TestDownloadE2e::projectDownloadEqualsBuildAndCommandLine()
{
    // Builds through the window and reads the image back; every later comparison uses this one
    // read.
    const HdFile::ReadResult built = HdFile::read(build());
    QVERIFY2(built.ok, qPrintable(built.error));
    QCOMPARE(built.device, QStringLiteral("VARNOK Tamor"));
    // The edits are in the image: key B on the default layer of the first profile.
    QCOMPARE(built.image.mid(4 * m_plainKey, 4), QByteArray::fromHex("00000500"));
    // The macro key in slot 0, played in mode 1 three times, and the macro's first event: H down.
    QCOMPARE(built.image.mid(4 * m_macroKey, 4), QByteArray::fromHex("04000103"));
    QCOMPARE(built.image.mid(DownloadImage::MacroOffset, 6), QByteArray::fromHex("00000000000b"));

    const QString commandLine = m_data->path() + QStringLiteral("/out/zeltc.hd");
    QProcess zeltc;
    // Same project, matching file and macro store as the window uses, so the two outputs must be
    // byte-identical.
    zeltc.start(QStringLiteral(ZELTC_PATH),
        {QStringLiteral("build"), m_projectPath, QStringLiteral("--matching"),
            m_data->path() + QStringLiteral("/matching/VARNOK Tamor.xml"), QStringLiteral("--macros"),
            DataPaths::macroStorePath(), QStringLiteral("-o"), commandLine});
    QVERIFY(zeltc.waitForFinished(60000));
    // The compiler's stderr becomes the failure message.
    QVERIFY2(zeltc.exitCode() == 0, zeltc.readAllStandardError().constData());
    QCOMPARE(TestSupport::readAll(commandLine),
        TestSupport::readAll(m_data->path() + QStringLiteral("/out/tamor.hd")));

    WriteDialog *dialog = openDownloadDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Download"));
    auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOk"));
    // Downloading the open project is the mode the dialog starts in.
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("btnWriteProject"))->isChecked());
    // Download again while the dialog is up opens no second one.
    m_window->on_btnWrite_clicked();
    QCOMPARE(m_window->findChildren<WriteDialog *>().size(), 1);
    QList<int> progress;
    // Records every value the bar takes during the download; the texts shown are captured by the
    // spy below.
    connect(bar, &QProgressBar::valueChanged, this, [&progress](int value) { progress.append(value); });
    QSignalSpy shown(dialog, &WriteDialog::statusShown);

    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(waitUntilIdle(dialog));

    QStringList texts;
    // The first argument of each statusShown emission is the text that was shown.
    for (const QList<QVariant> &arguments : qAsConst(shown))
        texts.append(arguments.at(0).toString());
    QCOMPARE(texts,
        QStringList({QStringLiteral("Erasing..."), QStringLiteral("Erased. Writing..."),
            QStringLiteral("Written. Verifying..."), QStringLiteral("Verified!"),
            QStringLiteral("Download complete!")}));
    // 5 once erased, up to 64 while writing, 65..99 while verifying in the keyboard's order,
    // then 100. The bar moves at most once a frame, so a fast keyboard may show only the values
    // that come with a text.
    QVERIFY(progress.size() >= 4);
    QCOMPARE(progress.first(), 5);
    // Index of the first verify value; if none exists it equals the list size, which the next
    // check rejects. Example: values 5, 30, 64, 70, 99, 100 give index 3, so 64 sits before it,
    // 5..64 is sorted, 70 and 99 lie in 65..99, and the last two are 99 and 100.
    const int firstVerify = static_cast<int>(
        std::find_if(progress.cbegin(), progress.cend(), [](int v) { return v >= 65; }) - progress.cbegin());
    QVERIFY(firstVerify < progress.size());
    QCOMPARE(progress.at(firstVerify - 1), 64);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cbegin() + firstVerify));
    QVERIFY(std::all_of(
        progress.cbegin() + firstVerify, progress.cend() - 1, [](int v) { return v >= 65 && v <= 99; }));
    QCOMPARE(progress.at(progress.size() - 2), 99);
    QCOMPARE(progress.last(), 100);
    QCOMPARE(ok->text(), QStringLiteral("Finish"));

    // The keyboard must hold exactly the image the window built, byte for byte.
    QCOMPARE(keyboard()->memory(), built.image.bytes());
    QVERIFY(keyboard()->isFinished());

    // A second click on the same button, now captioned Finish, closes the dialog.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void TestDownloadE2e::fileDownloadEqualsBuild()
{
    const QString path = build();
    const HdFile::ReadResult built = HdFile::read(path);
    QVERIFY2(built.ok, qPrintable(built.error));

    WriteDialog *dialog = openDownloadDialog();
    QVERIFY(dialog);
    // The chooser now returns the built path at once, so no file dialog opens.
    dialog->setFileChooser([path](QWidget *) { return path; });
    // File mode is chosen first, then the file is picked, then the download starts; the clicks run
    // in this order.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnWriteFile")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("toolButton")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    // The download is already running when the click returns and finishes later, so the test waits
    // for it.
    QVERIFY(dialog->isBusy());
    QVERIFY(waitUntilIdle(dialog));
    QCOMPARE(
        dialog->findChild<QLabel *>(QStringLiteral("labStatus"))->text(), QStringLiteral("Download complete!"));
    QCOMPARE(keyboard()->memory(), built.image.bytes());
}

// The dialog half-way through writing, for the documentation when ZELT_SCREENSHOT_DIR names a
// folder (run under a real X server).
void TestDownloadE2e::screenshot()
{
    const QString folder = qEnvironmentVariable("ZELT_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("ZELT_SCREENSHOT_DIR is not set");
    WriteDialog *dialog = openDownloadDialog();
    QVERIFY(dialog);
    auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    // Slows the keyboard so the bar can be caught part-way; the latency is set back to 0 so the
    // rest of the download finishes quickly.
    keyboard()->setLatency(2);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    // Waits up to 60 seconds for the bar to reach 30.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 30, 60000);
    // Gives the bar a moment to repaint before the dialog is grabbed.
    QTest::qWait(50);
    QVERIFY(dialog->grab().save(folder + QStringLiteral("/download.png")));
    keyboard()->setLatency(0);
    QVERIFY(waitUntilIdle(dialog));
}

QTEST_MAIN(TestDownloadE2e)
#include "tst_download_e2e.moc"
