/*
 * Runs one keyboard write from this window: OK builds the image bytes, by reading an .hd file or
 * compiling the project, hands them to a new DataThread queued on KeyboardAccess, and maps each
 * queued thread signal through the DownloadProgress::Tracker into a Step that apply shows. busy
 * holds from the start until a failure, a success or a missing keyboard, and blocks OK, reject and
 * close meanwhile. After success finished turns OK into a close button. Bar repaints are limited
 * to one a frame through barShown, barTimer and barPending.
 */
#include "writedialog.h"

#include "app/uiscale.h"
#include "compiler/compiler.h"
#include "compiler/hdfile.h"
#include "device/datathread.h"
#include "device/keyboardaccess.h"
#include "shell/language.h"
#include "shell/trace.h"
#include "ui_writedialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The shortest time between two values of the progress bar: one frame.
constexpr int BarFrameMs = 16;

// A modal file dialog limited to .hd files; cancelling or selecting nothing returns an empty
// string, which callers take as no choice.
QString askForImageFile(QWidget *parent)
{
    QFileDialog dialog(parent, langText(QStringLiteral("existFile")));
    dialog.setNameFilter(QStringLiteral("*.hd"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

WriteDialog::WriteDialog(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::WriteDialog),
      languageText(Language::languageText(QStringLiteral("zh"))),
      fileChooser(askForImageFile)
{
    ui->setupUi(this);
    // The caption from the form is kept so OK can get it back after it has shown the finish text.
    downloadCaption = ui->btnOk->text();
    ui->progressBar->hide();
    ui->labStatus->hide();
    // Single-shot: a burst of quick values schedules one delayed repaint, not one per value.
    barTimer.setSingleShot(true);
    connect(&barTimer, &QTimer::timeout, this, [this] { showProgress(barPending); });
    setScale(1.0f);
    // The window starts on the project source.
    showSource(true);
}

WriteDialog::~WriteDialog()
{
    // A thread still queued or running belongs to KeyboardAccess; its signals die with this window.
    delete ui;
}

void WriteDialog::setScale(float value)
{
    scale = value;
    // Only a minimum is set, so the window can grow; at scale 1.5 it is at least 870x570.
    setMinimumSize(int(580 * scale), int(380 * scale));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    setFont(font);
    for (QWidget *button :
        {static_cast<QWidget *>(ui->btnWriteProject), static_cast<QWidget *>(ui->btnWriteFile)})
        button->setMinimumSize(int(150 * scale), int(32 * scale));
    ui->btnOk->setMinimumSize(int(75 * scale), int(26 * scale));
    ui->btnCancel->setMinimumSize(int(75 * scale), int(26 * scale));
    ui->lineFile->setMinimumHeight(int(24 * scale));
    ui->toolButton->setMinimumSize(int(30 * scale), int(24 * scale));
    ui->progressBar->setMinimumHeight(int(22 * scale));
}

void WriteDialog::setLanguage(QSettings *settings, const QString &code)
{
    languageText = settings;
    language = code;
}

void WriteDialog::setSourceCaptions(const QString &projectCaption, const QString &fileCaption)
{
    ui->btnWriteProject->setText(projectCaption);
    ui->btnWriteFile->setText(fileCaption);
}

void WriteDialog::setButtonCaptions(const QString &download, const QString &cancel)
{
    downloadCaption = download;
    // While finished, OK keeps its finish caption; the new download caption is stored for when OK
    // is reset.
    if (!finished)
        ui->btnOk->setText(download);
    ui->btnCancel->setText(cancel);
}

void WriteDialog::setProject(const Project &value, const Matching &model, const QList<Macro> &macroList)
{
    project = value;
    matching = model;
    macros = macroList;
    // Up to three profile names fill the labels; value() gives an empty text past the end of the
    // list.
    profileNames = DownloadProgress::downloadProfileNames(project);
    ui->labProject->setText(project.name());
    QLabel *labels[] = {ui->labProfile1, ui->labProfile2, ui->labProfile3};
    for (int position = 0; position < 3; ++position)
        labels[position]->setText(profileNames.value(position));
    // Label visibility follows the new profile count while the chosen source stays.
    showSource(ui->btnWriteProject->isChecked());
}

void WriteDialog::setDeviceList(const QList<DeviceItem> &list)
{
    deviceList = list;
}

void WriteDialog::setProjectOpen(bool open)
{
    projectOpen = open;
    ui->btnWriteProject->setEnabled(open);
    // An open project becomes the source; without one the file source is forced and the project
    // button stays disabled.
    if (open)
        on_btnWriteProject_clicked();
    else
        on_btnWriteFile_clicked();
}

void WriteDialog::setFileChooser(FileChooser chooser)
{
    // An empty chooser brings back the file dialog, so fileChooser is never empty when it is
    // called.
    fileChooser = chooser ? std::move(chooser) : FileChooser(askForImageFile);
}

QString WriteDialog::text(const QString &key) const
{
    return langText(languageText, key);
}

void WriteDialog::showSource(bool fromProject)
{
    ui->projectPanel->setVisible(fromProject);
    ui->labProject->setVisible(fromProject);
    QLabel *labels[] = {ui->labProfile1, ui->labProfile2, ui->labProfile3};
    // A profile label shows only for a profile that exists: with two profile names the third label
    // stays hidden.
    for (int position = 0; position < 3; ++position)
        labels[position]->setVisible(fromProject && position < profileNames.size());
    ui->filePanel->setVisible(!fromProject);
    ui->lineFile->setVisible(!fromProject);
    ui->toolButton->setVisible(!fromProject);
}

void WriteDialog::on_btnWriteProject_clicked()
{
    ui->btnWriteProject->setChecked(true);
    ui->btnWriteFile->setChecked(false);
    showSource(true);
}

void WriteDialog::on_btnWriteFile_clicked()
{
    ui->btnWriteFile->setChecked(true);
    ui->btnWriteProject->setChecked(false);
    showSource(false);
}

void WriteDialog::on_toolButton_clicked()
{
    const QString chosen = fileChooser(this);
    // A cancelled choice keeps the file chosen before.
    if (chosen.isEmpty())
        return;
    fileName = chosen;
    ui->lineFile->setText(QDir::toNativeSeparators(fileName));
}

void WriteDialog::on_btnOk_clicked()
{
    // After success OK is the finish button: it clears finished, restores the download caption and
    // closes, so the window can be used again.
    if (finished) {
        finished = false;
        ui->btnOk->setText(downloadCaption);
        close();
        return;
    }
    // A second start while a DataThread is queued or running is refused.
    if (busy)
        return;
    if (ui->btnWriteFile->isChecked()) {
        // With no file chosen nothing happens and no message is shown.
        if (fileName.isEmpty())
            return;
        const HdFile::ReadResult file = HdFile::read(fileName);
        if (!file.ok) {
            // A file that is not an image must not look like a keyboard that is missing.
            // The reason in the user's language; the technical detail goes to the trace.
            ZELT_TRACE(file.error);
            // The not-an-image hint is added only when the file can be read, so an unreadable file
            // is reported as a plain read failure.
            showStatus(text(QStringLiteral("readFail")) + QLatin1Char(' ') + fileName
                + (QFileInfo(fileName).isReadable() ? QLatin1Char('\n') + text(QStringLiteral("notAnImage"))
                                                    : QString()));
            return;
        }
        startDownload(file.image.bytes(), file.device);
        return;
    }
    // The project source needs an open project; with neither source checked nothing happens.
    if (!ui->btnWriteProject->isChecked() || !projectOpen)
        return;
    // Compiled before the keyboard is looked for: a project that does not fit is told at once,
    // and nothing is erased for an image that could not be built.
    Compiler compiler;
    const CompileResult result = compiler.compile(project, matching, macros);
    if (!result.ok()) {
        QStringList reasons;
        // Each refusal is given in the current language, one per line after the build failure
        // text.
        for (const CompileRefusal &refusal : result.refusals)
            reasons.append(refusal.text(languageText));
        showStatus(text(QStringLiteral("buildFail")) + reasons.join(QLatin1Char('\n')));
        return;
    }
    // The model name comes from the matching for a project, and from the file itself for an image
    // file.
    startDownload(result.image.bytes(), matching.device());
}

void WriteDialog::on_btnCancel_clicked()
{
    close();
}

void WriteDialog::startDownload(const QByteArray &bytes, const QString &deviceName)
{
    // busy and the disabled buttons hold until apply sees Failed or Succeeded, or deviceMissing
    // runs.
    busy = true;
    image = bytes;
    ui->btnOk->setEnabled(false);
    ui->btnCancel->setEnabled(false);
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    ui->labStatus->show();

    // The thread has no parent; dataThread is a QPointer, so it reads as null once the thread
    // object is deleted.
    dataThread = new DataThread;
    dataThread->setData(image);
    dataThread->setDeviceName(deviceName);
    // Queued connections deliver each signal on the GUI thread, in the order the thread sent them.
    connect(dataThread, &DataThread::deviceMissing, this, &WriteDialog::deviceMissing, Qt::QueuedConnection);
    connect(dataThread, &DataThread::clearSuccess, this, &WriteDialog::clearSuccess, Qt::QueuedConnection);
    connect(dataThread, &DataThread::clearError, this, &WriteDialog::clearError, Qt::QueuedConnection);
    connect(dataThread, &DataThread::writeSuccess, this, &WriteDialog::writeSuccess, Qt::QueuedConnection);
    connect(dataThread, &DataThread::writeError, this, &WriteDialog::writeError, Qt::QueuedConnection);
    connect(dataThread, &DataThread::checkSuccess, this, &WriteDialog::checkSuccess, Qt::QueuedConnection);
    connect(dataThread, &DataThread::checkError, this, &WriteDialog::checkError, Qt::QueuedConnection);
    connect(dataThread, &DataThread::downSuccess, this, &WriteDialog::downSuccess, Qt::QueuedConnection);
    // A fresh tracker for each download, so nothing from an earlier run carries over.
    tracker = DownloadProgress::Tracker();
    // The Started step is shown before the thread is handed over, so the bar and first status
    // appear before any signal arrives.
    apply(tracker.take(DownloadProgress::Event::Started));
    KeyboardAccess::instance()->download(dataThread);
}

void WriteDialog::showProgress(int value)
{
    // A delayed update still pending is dropped, since this value is at least as new, and the
    // frame clock starts again.
    barTimer.stop();
    barShown.start();
    ui->progressBar->setValue(value);
}

void WriteDialog::apply(const DownloadProgress::Step &step)
{
    // A step that says something or ends the download shows its value with its text; a step
    // that only moves the bar waits for the next frame when the bar moved a moment ago.
    barPending = step.progress;
    // Example: a chunk step 5 ms after the last repaint only stores barPending and starts the
    // timer for 11 ms; further chunks within that time overwrite barPending, and the timeout shows
    // the latest.
    if (!step.statusKey.isEmpty() || step.outcome != DownloadProgress::Outcome::Running || !barShown.isValid()
        || barShown.elapsed() >= BarFrameMs)
        showProgress(step.progress);
    else if (!barTimer.isActive())
        barTimer.start(BarFrameMs - int(barShown.elapsed()));
    if (!step.statusKey.isEmpty())
        showStatus(text(step.statusKey));
    switch (step.outcome) {
    case DownloadProgress::Outcome::Running: break;
    case DownloadProgress::Outcome::Failed:
        // Both buttons come back so the user can try again or close; the bar keeps its last value.
        ui->btnOk->setEnabled(true);
        ui->btnCancel->setEnabled(true);
        busy = false;
        break;
    case DownloadProgress::Outcome::Succeeded:
        finished = true;
        ui->btnOk->setText(text(QStringLiteral("finish")));
        ui->btnOk->setEnabled(true);
        // Cancel is hidden after success, leaving OK as the way out.
        ui->btnCancel->setEnabled(false);
        ui->btnCancel->hide();
        busy = false;
        break;
    }
}

void WriteDialog::deviceMissing()
{
    // Nothing was sent: the bar goes away rather than claim a start.
    busy = false;
    // A delayed bar value must not arrive after the bar has gone.
    barTimer.stop();
    ui->btnOk->setEnabled(true);
    ui->btnCancel->setEnabled(true);
    ui->progressBar->hide();
    showStatus(text(DownloadProgress::noKeyboardKey()));
}

void WriteDialog::failed(DownloadProgress::Event event)
{
    // The failure reason is read from the thread first; with the thread already deleted it counts
    // as None.
    const DataThread::Failure failure = dataThread ? dataThread->failure() : DataThread::Failure::None;
    DownloadProgress::Step step = tracker.take(event);
    const QString advice = DownloadProgress::failureKey(failure);
    const QString status = text(step.statusKey);
    // apply must not show the step's plain text; the combined text below takes its place.
    step.statusKey.clear();
    apply(step);
    // The step's text, then a space and the advice when failureKey gives one, otherwise the step's
    // text alone.
    showStatus(advice.isEmpty() ? status : status + QLatin1Char(' ') + text(advice));
}

void WriteDialog::showStatus(const QString &value)
{
    ui->labStatus->setText(value);
    ui->labStatus->show();
    emit statusShown(value);
}

void WriteDialog::clearSuccess()
{
    // Each success slot only passes its event, with page and number where given, to the tracker
    // and applies the step it returns.
    apply(tracker.take(DownloadProgress::Event::ClearSuccess));
}

void WriteDialog::clearError()
{
    failed(DownloadProgress::Event::ClearError);
}

void WriteDialog::writeSuccess(int page, int number)
{
    apply(tracker.take(DownloadProgress::Event::WriteSuccess, page, number));
}

void WriteDialog::writeError()
{
    failed(DownloadProgress::Event::WriteError);
}

void WriteDialog::checkSuccess(int page, int number)
{
    apply(tracker.take(DownloadProgress::Event::CheckSuccess, page, number));
}

void WriteDialog::checkError()
{
    failed(DownloadProgress::Event::CheckError);
}

void WriteDialog::downSuccess()
{
    apply(tracker.take(DownloadProgress::Event::DownSuccess));
}

void WriteDialog::reject()
{
    if (busy)
        return;
    QDialog::reject();
}

void WriteDialog::closeEvent(QCloseEvent *event)
{
    // Closing by the window frame is ignored while busy, the same rule reject keeps for Escape.
    if (busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
