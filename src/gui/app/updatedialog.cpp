/*
 * Drives one installer download from the dialog: OK creates an UpdateDownload, its progress signal
 * fills the bar, and its finished signal either starts the file through m_launcher and asks the
 * program to close, or shows the failure text. m_cancelled marks a download stopped by reject, so
 * its late finished signal is ignored. The launcher is startInstaller unless setLauncher replaces
 * it.
 */
#include "updatedialog.h"

#include "shell/updatedownload.h"
#include "ui_updatedialog.h"
#include "uiscale.h"

#include <QDebug>
#include <QFile>
#include <QProcess>

UpdateDialog::UpdateDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::UpdateDialog), m_launcher(&UpdateDialog::startInstaller)
{
    ui->setupUi(this);
    ui->progressBar->hide();
    // Sizes and fonts are applied once at scale 1 so the dialog is usable before a caller sets a
    // scale.
    setScale(1.0);
}

UpdateDialog::~UpdateDialog()
{
    delete ui;
}

void UpdateDialog::setScale(double value)
{
    scale = value;
    // int truncates: at scale 1.25 the dialog is 686x381.
    setFixedSize(int(549 * scale), int(305 * scale));
    ui->btnOk->setMinimumSize(int(75 * scale), int(23 * scale));
    ui->btnCancel->setMinimumSize(int(75 * scale), int(23 * scale));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(12, scale));
    ui->label->setFont(font);
    ui->btnOk->setFont(font);
    ui->btnCancel->setFont(font);
}

void UpdateDialog::setText(const QString &question, const QString &okCaption, const QString &cancelCaption)
{
    ui->label->setText(question);
    ui->btnOk->setText(okCaption);
    ui->btnCancel->setText(cancelCaption);
}

void UpdateDialog::setUrl(const QString &value, const QString &sha256)
{
    url = value;
    m_sha256 = sha256;
}

bool UpdateDialog::startInstaller(const QString &path)
{
#ifndef Q_OS_WIN
    // Outside Windows the owner's execute permission is added so the downloaded file can be run.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
#endif
    return QProcess::startDetached(path, {});
}

void UpdateDialog::on_btnOk_clicked()
{
    // A click while a download runs is ignored; a finished earlier download object is deleted and
    // replaced.
    if (download && download->isRunning())
        return;
    delete download;
    // Reset so a retry after a cancelled download is not taken for a cancelled one.
    m_cancelled = false;
    download = new UpdateDownload(this);
    connect(download, &UpdateDownload::finished, this, &UpdateDialog::httpFinished);
    connect(download, &UpdateDownload::progress, this, &UpdateDialog::updateDataReadProgress);
    const QString folder = m_folder.isEmpty() ? UpdateDownload::targetFolder() : m_folder;
    if (!download->start(QUrl(url), folder, m_sha256)) {
        // The dialog stays as it was; the user may try again or cancel.
        showFailure();
        return;
    }
    fileName = download->fileName();
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    ui->label->hide();
    ui->btnOk->setEnabled(false);
    // Cancel stays available: a slow or stuck server must never hold the dialog.
}

void UpdateDialog::updateDataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    if (totalBytes <= 0)
        return;
    // The ratio is taken in doubles so large byte counts do not overflow: 3 MB of 12 MB gives 25.
    ui->progressBar->setValue(int(double(bytesRead) / double(totalBytes) * 100));
}

void UpdateDialog::httpFinished(bool ok)
{
    // OK comes back first so a failed download can be tried again.
    ui->btnOk->setEnabled(true);
    if (m_cancelled)
        return;
    // The launcher runs only after a good download; a start failure is logged and then reported
    // like a failed download.
    if (!ok || !m_launcher(fileName)) {
        if (ok)
            qDebug() << "cannot start" << fileName;
        showFailure();
        return;
    }
    // The program is asked to quit before the dialog closes itself.
    emit closeApp();
    close();
}

void UpdateDialog::showFailure()
{
    ui->progressBar->hide();
    ui->label->setText(m_failureText);
    ui->label->show();
}

void UpdateDialog::on_btnCancel_clicked()
{
    close();
}

void UpdateDialog::reject()
{
    // Cancel, Escape and closing the window all end up here; nothing of a partial download
    // stays behind.
    if (download && download->isRunning()) {
        // Set before cancel, so a finished signal that cancelling brings is ignored by
        // httpFinished.
        m_cancelled = true;
        download->cancel();
    }
    QDialog::reject();
}
