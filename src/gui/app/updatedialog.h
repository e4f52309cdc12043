#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class UpdateDownload;

namespace Ui {
class UpdateDialog;
}

// Offers a newer version; on acceptance downloads the installer into the data folder, starts
// it and asks the program to quit. A download that fails or arrives incomplete is deleted,
// never started, and the user is told. Cancel (or closing the window) stops a download at any
// moment.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    // Starts a downloaded installer; returns false when it could not be started.
    using Launcher = std::function<bool(const QString &fileName)>;

    explicit UpdateDialog(QWidget *parent = nullptr);
    ~UpdateDialog() override;

    void setScale(double scale);
    void setText(const QString &question, const QString &okCaption, const QString &cancelCaption);
    // The message shown when the download fails.
    void setFailureText(const QString &text) { m_failureText = text; }
    void setUrl(const QString &url, const QString &sha256 = QString());
    // Where the installer goes; the data folder unless set.
    void setTargetFolder(const QString &folder) { m_folder = folder; }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    // Makes the file executable where that matters and starts it detached.
    static bool startInstaller(const QString &fileName);

signals:
    void closeApp();

public slots:
    void reject() override;

private slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void httpFinished(bool ok);
    void updateDataReadProgress(qint64 bytesRead, qint64 totalBytes);

private:
    void showFailure();

    Ui::UpdateDialog *ui;
    double scale = 1.0;
    QString url;
    QString m_sha256;
    QString m_folder;
    QString m_failureText;
    QString fileName;
    UpdateDownload *download = nullptr;
    bool m_cancelled = false;
    Launcher m_launcher;
};
