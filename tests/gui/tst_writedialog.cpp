/*
 * Tests the download dialog, WriteDialog, against the in-process virtual keyboard. The dialog's
 * source choice, its refusals, its progress bar and its status text for every ending of a download
 * are all checked. Before each test, init makes a new temporary data folder, resets the virtual
 * transport, and reads the matching and the project from that folder. makeDialog then builds an
 * English dialog on that project and shows it. Tests click buttons by object name and read the
 * labStatus label. waitUntilIdle polls isBusy because the keyboard work finishes off the window's
 * thread. cleanup lets any running download finish before it destroys the dialog, and only then
 * the data folder.
 */
#include "compiler/compiler.h"
#include "compiler/hdfile.h"
#include "device/devicetiming.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "device/writedialog.h"
#include "model/xmlstore.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

using Exchange = VirtualKeyboard::Exchange;

namespace {

// Language code used to load the dialog's texts. Every expected string below is the English text.
const QString english = QStringLiteral("en");

// May return null: the unplugged row removes all keyboards, so cleanup and noKeyboardIsTold test
// it before use.
VirtualKeyboard *keyboard()
{
    return VirtualTransport::keyboard();
}

} // namespace

// The download dialog against the in-process keyboard emulator: what it offers, what it refuses,
// and how every ending of a download reads.
class TestWriteDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnTheProject();
    void opensOnAFileWithoutProject();
    void sourceButtonsSwitchWhatIsShown();
    void noKeyboardIsTold_data();
    void noKeyboardIsTold();
    void unreadableFileIsTold_data();
    void unreadableFileIsTold();
    void refusedCompileIsToldAndNothingSent();
    void progressOfSignals_data();
    void progressOfSignals();
    void burstOfSignalsEndsOnTheLatest();
    void busyRefusesCloseAndSecondStart();
    void faultEndsInItsText_data();
    void faultEndsInItsText();

private:
    // With projectOpen false, the dialog is set up as if no project were open and starts on the
    // file source.
    std::unique_ptr<WriteDialog> makeDialog(bool projectOpen = true);
    // Finds a child of the dialog by object name. A missing name gives null, and the tests
    // dereference it directly.
    template<typename T = QWidget> T *child(const char *name) const
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    // A real mouse click, so a disabled button ignores it just as it would for a user.
    void press(const char *button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Installs a chooser that returns path without showing a dialog, switches to the file source
    // and clicks the browse button. An empty path stands for a cancelled chooser.
    void chooseFile(const QString &path);
    // Spins the event loop until the dialog stops being busy, for at most 60 seconds. Returns
    // false on timeout.
    bool waitUntilIdle() const;
    QString status() const { return child<QLabel>("labStatus")->text(); }

    // Made new in init and reset in cleanup after m_dialog, so the dialog never outlives its
    // files.
    std::unique_ptr<TempDataFolder> m_data;
    Project m_project;
    Matching m_matching;
    std::unique_ptr<WriteDialog> m_dialog;
};

void TestWriteDialog::initTestCase()
{
    qputenv("ZELT_HID_BACKEND", "virtual");
    // Faults that leave the keyboard silent would otherwise cost two seconds each.
    DeviceTiming::setReadTimeout(20);
    QVERIFY(VirtualTransport::active());
}

void TestWriteDialog::init()
{
    m_data = std::make_unique<TempDataFolder>();
    VirtualTransport::active()->reset();
    // The matching and the project come from the copied data folder. The project is read through a
    // Project that already carries its device and path.
    m_matching = XmlStore::readMatching(m_data->path() + QStringLiteral("/matching/VARNOK Tamor.xml"));
    Project listed;
    listed.setDevice(QStringLiteral("VARNOK Tamor"));
    listed.setPath(m_data->path() + QStringLiteral("/project/Tamor_68.zelt"));
    m_project = XmlStore::readProject(listed);
    // Later tests take the first profile, so the project must have at least one.
    QVERIFY(!m_project.profiles().isEmpty());
}

void TestWriteDialog::cleanup()
{
    // A test may leave a download running. Latency is dropped to 0 so it ends quickly, and the
    // dialog is destroyed only once it is idle.
    if (m_dialog && m_dialog->isBusy()) {
        if (keyboard())
            keyboard()->setLatency(0);
        QVERIFY(waitUntilIdle());
    }
    m_dialog.reset();
    m_data.reset();
}

std::unique_ptr<WriteDialog> TestWriteDialog::makeDialog(bool projectOpen)
{
    auto dialog = std::make_unique<WriteDialog>();
    // Every caption comes from the English texts, which is why the tests can expect "Download",
    // "Cancel" and "Current Project".
    QSettings *texts = Language::languageText(english);
    dialog->setLanguage(texts, english);
    dialog->setWindowTitle(langText(texts, QStringLiteral("download")));
    dialog->setSourceCaptions(
        langText(texts, QStringLiteral("currentProject")), langText(texts, QStringLiteral("existFile")));
    dialog->setButtonCaptions(
        langText(texts, QStringLiteral("download")), langText(texts, QStringLiteral("cancel")));
    dialog->setProject(m_project, m_matching, {});
    dialog->setProjectOpen(projectOpen);
    dialog->show();
    return dialog;
}

void TestWriteDialog::chooseFile(const QString &path)
{
    // The chooser ignores its parent widget.
    m_dialog->setFileChooser([path](QWidget *) { return path; });
    press("btnWriteFile");
    QTest::mouseClick(child<QToolButton>("toolButton"), Qt::LeftButton);
}

bool TestWriteDialog::waitUntilIdle() const
{
    return QTest::qWaitFor([this] { return !m_dialog->isBusy(); }, 60000);
}

void TestWriteDialog::opensOnTheProject()
{
    // Worked example: the copy of the first profile becomes index 7, "Gaming". P1 is empty, P2 is
    // 7 and P3 is the first profile. With gaps removed, label 1 shows Gaming, label 2 shows the
    // first profile and label 3 is hidden.
    Project project = m_project;
    Profile second = project.profiles().first();
    second.setIndex(7);
    second.setName(QStringLiteral("Gaming"));
    project.setProfiles(project.profiles() << second);
    project.setP1(0);
    project.setP2(7);
    project.setP3(project.profiles().first().index());
    m_project = project;
    m_dialog = makeDialog();

    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Download"));
    QVERIFY(child<QPushButton>("btnWriteProject")->isChecked());
    QVERIFY(!child<QPushButton>("btnWriteFile")->isChecked());
    QCOMPARE(child<QPushButton>("btnWriteProject")->text(), QStringLiteral("Current Project"));
    QCOMPARE(child<QLabel>("labProject")->text(), project.name());
    // Download positions are packed: the empty first slot leaves no gap.
    QCOMPARE(child<QLabel>("labProfile1")->text(), QStringLiteral("Gaming"));
    QCOMPARE(child<QLabel>("labProfile2")->text(), project.profiles().first().name());
    QVERIFY(child<QLabel>("labProfile1")->isVisible());
    QVERIFY(child<QLabel>("labProfile2")->isVisible());
    QVERIFY(!child<QLabel>("labProfile3")->isVisible());
    // The file line, the progress bar and the status appear only when needed.
    QVERIFY(!child<QLineEdit>("lineFile")->isVisible());
    QVERIFY(!child<QProgressBar>("progressBar")->isVisible());
    QVERIFY(!child<QLabel>("labStatus")->isVisible());
    QCOMPARE(child<QPushButton>("btnOk")->text(), QStringLiteral("Download"));
    QCOMPARE(child<QPushButton>("btnCancel")->text(), QStringLiteral("Cancel"));
}

void TestWriteDialog::opensOnAFileWithoutProject()
{
    m_dialog = makeDialog(false);
    QVERIFY(child<QPushButton>("btnWriteFile")->isChecked());
    // Without an open project, the project source cannot be chosen.
    QVERIFY(!child<QPushButton>("btnWriteProject")->isEnabled());
    QVERIFY(child<QLineEdit>("lineFile")->isVisible());
    QVERIFY(child<QToolButton>("toolButton")->isVisible());
    QVERIFY(!child<QLabel>("labProject")->isVisible());
}

void TestWriteDialog::sourceButtonsSwitchWhatIsShown()
{
    m_dialog = makeDialog();
    press("btnWriteFile");
    QVERIFY(child<QPushButton>("btnWriteFile")->isChecked());
    QVERIFY(!child<QPushButton>("btnWriteProject")->isChecked());
    QVERIFY(child<QLineEdit>("lineFile")->isVisible());
    QVERIFY(!child<QLabel>("labProject")->isVisible());
    // A second click on the chosen source keeps it chosen.
    press("btnWriteFile");
    QVERIFY(child<QPushButton>("btnWriteFile")->isChecked());
    press("btnWriteProject");
    QVERIFY(child<QPushButton>("btnWriteProject")->isChecked());
    QVERIFY(!child<QPushButton>("btnWriteFile")->isChecked());
    QVERIFY(!child<QLineEdit>("lineFile")->isVisible());
    QVERIFY(child<QLabel>("labProfile1")->isVisible());
}

void TestWriteDialog::noKeyboardIsTold_data()
{
    QTest::addColumn<QString>("source");
    // none cancels the chooser. sorel chooses a valid file built for another model. unplugged
    // removes every keyboard. othermodel gives the attached keyboard a different model code.
    QTest::newRow("no file chosen") << "none";
    QTest::newRow("file for another model") << "sorel";
    QTest::newRow("project, no keyboard attached") << "unplugged";
    QTest::newRow("project, keyboard of another model") << "othermodel";
}

void TestWriteDialog::noKeyboardIsTold()
{
    QFETCH(QString, source);
    m_dialog = makeDialog();
    if (source == QLatin1String("none")) {
        // Cancelling the file chooser chooses nothing either.
        chooseFile(QString());
        QVERIFY(m_dialog->chosenFile().isEmpty());
    } else if (source == QLatin1String("sorel")) {
        Compiler compiler;
        // Builds the current project and stores the image under another device name, so the file
        // reads fine but belongs to another model.
        const CompileResult result = compiler.compile(m_project, m_matching, {});
        const QString path = m_data->path() + QStringLiteral("/sorel.hd");
        QVERIFY(HdFile::write(path, QStringLiteral("VARNOK Sorel"), result.image));
        chooseFile(path);
        // The chosen path is shown with the platform's separators.
        QCOMPARE(child<QLineEdit>("lineFile")->text(), QDir::toNativeSeparators(path));
    } else if (source == QLatin1String("unplugged")) {
        VirtualTransport::active()->removeAllKeyboards();
    } else {
        keyboard()->setModelCode(QStringLiteral("PLX87X"));
    }
    press("btnOk");
    // The keyboard is looked for off the window's thread; the answer comes in any case.
    QVERIFY(waitUntilIdle());
    // Nothing chosen means nothing to report. Every other row must end in the same no-keyboard
    // message.
    if (source == QLatin1String("none")) {
        QVERIFY(!child<QLabel>("labStatus")->isVisible());
    } else {
        QVERIFY(child<QLabel>("labStatus")->isVisible());
        QVERIFY2(status().startsWith(QStringLiteral("No keyboard found. Check the cable.")), qPrintable(status()));
    }
    QVERIFY(!child<QProgressBar>("progressBar")->isVisible());
    QVERIFY(child<QPushButton>("btnOk")->isEnabled());
    // The keyboard is absent after the unplugged row. If one is attached, neither an erase nor a
    // chunk may have reached it.
    if (VirtualKeyboard *attached = keyboard()) {
        QCOMPARE(attached->reportCount(Exchange::Erase), 0);
        QCOMPARE(attached->reportCount(Exchange::WriteChunk), 0);
    }
    m_dialog->close();
    QVERIFY(!m_dialog->isVisible());
}

void TestWriteDialog::unreadableFileIsTold_data()
{
    QTest::addColumn<QByteArray>("content");
    // Three unreadable contents: XML text, the first half of a correctly encoded empty image, and
    // an empty file.
    QTest::newRow("not an image file") << QByteArray("<project name=\"x\"/>");
    const QByteArray whole = HdFile::encode(QStringLiteral("VARNOK Tamor"), DownloadImage());
    QTest::newRow("cut short") << whole.left(whole.size() / 2);
    QTest::newRow("empty") << QByteArray();
}

void TestWriteDialog::unreadableFileIsTold()
{
    QFETCH(QByteArray, content);
    const QString path = m_data->path() + QStringLiteral("/broken.hd");
    QVERIFY(TestSupport::writeAll(path, content));
    m_dialog = makeDialog();
    chooseFile(path);
    press("btnOk");
    // Reading the file fails at once, before anything runs off the window's thread, so no wait is
    // needed.
    QVERIFY(!m_dialog->isBusy());
    QVERIFY(child<QLabel>("labStatus")->isVisible());
    QVERIFY2(status().startsWith(QStringLiteral("Could not read the file")), qPrintable(status()));
    // The message names the path and ends with the reason.
    QVERIFY2(status().contains(path), qPrintable(status()));
    QVERIFY2(status().endsWith(QStringLiteral("It is not an image file built by this program.")), qPrintable(status()));
    QCOMPARE(keyboard()->reportCount(Exchange::Erase), 0);
    QVERIFY(child<QPushButton>("btnOk")->isEnabled());
}

void TestWriteDialog::refusedCompileIsToldAndNothingSent()
{
    Project project = m_project;
    // Adds a key at index 200 to the first profile's first layer and puts that profile in download
    // slot 1. The test expects the build to refuse it and to name key 200.
    QList<Profile> profiles = project.profiles();
    QMap<int, Keyboard> layer = profiles[0].key1();
    Keyboard key;
    key.setIndex(200);
    key.setMode(1);
    key.setValue(QStringLiteral("65"));
    layer.insert(200, key);
    profiles[0].setKey1(layer);
    project.setProfiles(profiles);
    project.setP1(profiles[0].index());
    m_project = project;
    m_dialog = makeDialog();
    press("btnOk");
    // The refusal also comes at once.
    QVERIFY(!m_dialog->isBusy());
    QVERIFY(status().startsWith(QStringLiteral("Build failed")));
    QVERIFY2(status().contains(QStringLiteral("key 200")), qPrintable(status()));
    // Refused before the keyboard is even looked for.
    QVERIFY(keyboard()->reports().isEmpty());
}

void TestWriteDialog::progressOfSignals_data()
{
    // signal names the slot to call, page and number are its arguments, progress is the expected
    // bar value and text the expected status.
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("text");
    // Worked example: erasing gives 5. Writing chunk 4 of page 50 gives 35 and leaves the status
    // alone. Chunk 16 of page 99 ends writing at 64 with a new text.
    QTest::newRow("erased") << "clearSuccess" << 0 << 0 << 5 << "Erased. Writing...";
    QTest::newRow("writing page 50") << "writeSuccess" << 50 << 4 << 35 << "Erasing...";
    QTest::newRow("all written") << "writeSuccess" << 99 << 16 << 64 << "Written. Verifying...";
    // While verifying the bar counts chunks read back, not the page the keyboard names.
    QTest::newRow("first chunk verified is on page 40") << "checkSuccess" << 40 << 3 << 65 << "Erasing...";
    // A fresh dialog has read back one chunk in either row, so both give 65 whatever page is
    // named. Only the last chunk changes the text.
    QTest::newRow("last chunk named") << "checkSuccess" << 99 << 15 << 65 << "Verified!";
}

void TestWriteDialog::progressOfSignals()
{
    QFETCH(QString, signal);
    QFETCH(int, page);
    QFETCH(int, number);
    QFETCH(int, progress);
    QFETCH(QString, text);
    m_dialog = makeDialog();
    // Shown as a download would start, then one signal arrives.
    child<QLabel>("labStatus")->setText(QStringLiteral("Erasing..."));
    // The slots are called directly; no keyboard is involved.
    if (signal == QLatin1String("clearSuccess"))
        m_dialog->clearSuccess();
    else if (signal == QLatin1String("writeSuccess"))
        m_dialog->writeSuccess(page, number);
    else
        m_dialog->checkSuccess(page, number);
    QCOMPARE(child<QProgressBar>("progressBar")->value(), progress);
    QCOMPARE(status(), text);
}

// A fast keyboard's signals arrive in one batch: the bar may skip values but ends on the latest,
// never goes back, and a step with a text shows its own value with it.
void TestWriteDialog::burstOfSignalsEndsOnTheLatest()
{
    m_dialog = makeDialog();
    auto *bar = child<QProgressBar>("progressBar");
    QList<int> shown;
    // Records every value the bar takes, so the end can check that it never went back.
    connect(bar, &QProgressBar::valueChanged, this, [&shown](int value) { shown.append(value); });
    // Erasing comes first, so the first recorded value must be 5.
    m_dialog->clearSuccess();
    // Pages 0 to 49, chunks 1 to 16 each, all queued with no event loop in between.
    for (int page = 0; page < 50; ++page) {
        for (int number = 1; number <= 16; ++number)
            m_dialog->writeSuccess(page, number);
    }
    // QTRY runs the event loop while waiting, because values from a batch may reach the bar later.
    // It must settle on page 49's writing value.
    QTRY_COMPARE(bar->value(), DownloadProgress::writeProgress(49));
    for (int page = 50; page < 100; ++page) {
        for (int number = 1; number <= 16; ++number)
            m_dialog->writeSuccess(page, number);
    }
    // The last chunk carries a text: its value is there at once.
    QCOMPARE(bar->value(), 64);
    QCOMPARE(status(), QStringLiteral("Written. Verifying..."));
    // Forty chunks spread over pages by integer division. For example, chunk 39 is page 2, number
    // 7. The bar must settle on verifyProgress(2), since 40 / 16 is 2.
    for (int chunk = 0; chunk < 40; ++chunk)
        m_dialog->checkSuccess(chunk / 16, chunk % 16);
    QTRY_COMPARE(bar->value(), DownloadProgress::verifyProgress(40 / 16));
    QVERIFY(std::is_sorted(shown.cbegin(), shown.cend()));
    QCOMPARE(shown.first(), 5);
}

void TestWriteDialog::busyRefusesCloseAndSecondStart()
{
    m_dialog = makeDialog();
    // A slow keyboard keeps the download running while the busy state is checked.
    keyboard()->setLatency(1);
    press("btnOk");
    QVERIFY(m_dialog->isBusy());
    QVERIFY(child<QProgressBar>("progressBar")->isVisible());
    QCOMPARE(status(), QStringLiteral("Erasing..."));
    QVERIFY(!child<QPushButton>("btnOk")->isEnabled());
    QVERIFY(!child<QPushButton>("btnCancel")->isEnabled());
    // Waits, for up to 20 seconds, until progress has gone past the erase value of 5, so writing
    // is under way.
    QTRY_VERIFY_WITH_TIMEOUT(child<QProgressBar>("progressBar")->value() > 5, 20000);

    // Close, Escape and reject are each refused while busy.
    m_dialog->close();
    QVERIFY(m_dialog->isVisible());
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    m_dialog->reject();
    QVERIFY(m_dialog->isVisible());
    // The disabled button cannot start a second download; neither can the slot.
    m_dialog->on_btnOk_clicked();
    // Still only the one erase from the first start.
    QCOMPARE(keyboard()->reportCount(Exchange::Erase), 1);

    // Lets the rest of the download run at full speed.
    keyboard()->setLatency(0);
    QVERIFY(waitUntilIdle());
    QCOMPARE(status(), QStringLiteral("Download complete!"));
    QCOMPARE(child<QProgressBar>("progressBar")->value(), 100);
    // On success the OK button becomes Finish and Cancel is hidden.
    QCOMPARE(child<QPushButton>("btnOk")->text(), QStringLiteral("Finish"));
    QVERIFY(child<QPushButton>("btnOk")->isEnabled());
    QVERIFY(!child<QPushButton>("btnCancel")->isVisible());
    QCOMPARE(keyboard()->reportCount(Exchange::Erase), 1);
    QVERIFY(keyboard()->isFinished());

    // Finish closes the dialog and restores the Download caption for the next time it opens.
    press("btnOk");
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(child<QPushButton>("btnOk")->text(), QStringLiteral("Download"));
}

void TestWriteDialog::faultEndsInItsText_data()
{
    // faults lists fault descriptions handed to the virtual keyboard, and text is the expected
    // start of the status.
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("text");
    // What happened, then what to try.
    const QString erase = QStringLiteral("Erase failed! ");
    const QString write = QStringLiteral("Write failed! ");
    const QString verify = QStringLiteral("Verification failed! ");
    const QString silent = QStringLiteral("The keyboard did not answer.");
    const QString refused = QStringLiteral("The keyboard refused the data.");
    const QString gone = QStringLiteral("The keyboard was unplugged");
    const QString differ = QStringLiteral("The data read back from the keyboard differ");
    // Turns a list of C strings into the QStringList the faults column holds.
    auto faults = [](std::initializer_list<const char *> names) {
        QStringList list;
        for (const char *name : names)
            list << QLatin1String(name);
        return list;
    };
    QTest::newRow("erase unanswered") << faults({"erase-no-reply"}) << erase + silent;
    QTest::newRow("erase refused") << faults({"erase-refused"}) << erase + refused;
    QTest::newRow("chunks unanswered") << faults({"write-no-reply@*"}) << write + silent;
    QTest::newRow("two refusals far apart") << faults({"write-refused@5", "write-refused@900"}) << write + refused;
    QTest::newRow("chunk replies of another command") << faults({"write-wrong-header@*"}) << write + silent;
    QTest::newRow("last chunk not acknowledged as all") << faults({"no-all-taken"}) << write + refused;
    QTest::newRow("unplugged while writing") << faults({"unplug@300"}) << write + gone;
    QTest::newRow("chunk stored wrongly") << faults({"corrupt@40.3"}) << verify + differ;
    QTest::newRow("last chunk stored wrongly") << faults({"corrupt@99.15"}) << verify + differ;
    QTest::newRow("verify unanswered") << faults({"verify-no-reply@0"}) << verify + silent;
    QTest::newRow("verify names a page past the image") << faults({"verify-page-out-of-range@10"}) << verify + differ;
    QTest::newRow("unplugged while verifying") << faults({"unplug@1700"}) << verify + gone;
}

void TestWriteDialog::faultEndsInItsText()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, text);
    QString error;
    // addFaults reports a description it cannot take in error, which is shown if the check fails.
    QVERIFY2(TestSupport::addFaults(keyboard(), faults, &error), qPrintable(error));
    m_dialog = makeDialog();
    // Records each statusShown text and each bar value during the failing download.
    QSignalSpy shown(m_dialog.get(), &WriteDialog::statusShown);
    QSignalSpy bar(child<QProgressBar>("progressBar"), &QProgressBar::valueChanged);
    press("btnOk");
    QVERIFY(waitUntilIdle());
    QVERIFY2(status().startsWith(text), qPrintable(status()));
    // The last announced status is exactly the one left on screen.
    QCOMPARE(shown.last().at(0).toString(), status());
    // The bar never went back, not even for the failure.
    for (int i = 1; i < bar.count(); ++i)
        QVERIFY(bar.at(i).at(0).toInt() >= bar.at(i - 1).at(0).toInt());
    // The bar stays where it last moved, or at 0 if it never moved.
    QCOMPARE(child<QProgressBar>("progressBar")->value(), bar.isEmpty() ? 0 : bar.last().at(0).toInt());
    // After a failure both buttons work again and the caption is still Download, so a retry is
    // possible.
    QVERIFY(child<QPushButton>("btnOk")->isEnabled());
    QVERIFY(child<QPushButton>("btnCancel")->isEnabled());
    QCOMPARE(child<QPushButton>("btnOk")->text(), QStringLiteral("Download"));
    m_dialog->close();
    QVERIFY(!m_dialog->isVisible());

    // The keyboard was let go of: once it behaves, the same window downloads again.
    keyboard()->clearFaults();
    // Plugs the keyboard back in after the unplug rows.
    keyboard()->setPlugged(true);
    // Shows the same dialog object again, to check it still works after a failed download.
    m_dialog->show();
    press("btnOk");
    QVERIFY(waitUntilIdle());
    QCOMPARE(status(), QStringLiteral("Download complete!"));

    // This press is on Finish, which closes the dialog.
    press("btnOk");
    QVERIFY(!m_dialog->isVisible());
}

QTEST_MAIN(TestWriteDialog)
#include "tst_writedialog.moc"
