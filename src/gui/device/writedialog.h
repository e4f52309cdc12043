#pragma once

#include "device/deviceitem.h"
#include "device/downloadprogress.h"
#include "device/hidtransport.h"
#include "macro/macro.h"
#include "model/matching.h"
#include "model/project.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class DataThread;
class QSettings;

namespace Ui {
class WriteDialog;
}

// The window in which a configuration is written into the keyboard: the open project, compiled
// on the spot, or an image file built earlier. It hands the image and the model name to a
// DataThread, which KeyboardAccess runs when the keyboard is free and which finds the keyboard
// itself, and turns the thread's signals into a progress bar and status texts: every ending says
// what happened and what to try ("No keyboard found" included), and the bar never goes back.
// While a download waits or runs the window refuses a second start and refuses to close.
class WriteDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for the image file to download; an empty answer chooses nothing. The program asks
    // with a file dialog, tests answer themselves.
    using FileChooser = std::function<QString(QWidget *parent)>;

    explicit WriteDialog(QWidget *parent = nullptr);
    ~WriteDialog() override;

    void setScale(float scale);
    // Status texts come from this language file; the window keeps them for its lifetime.
    void setLanguage(QSettings *languageText, const QString &language);
    void setSourceCaptions(const QString &project, const QString &file);
    void setButtonCaptions(const QString &download, const QString &cancel);
    void setProject(const Project &project, const Matching &matching, const QList<Macro> &macros);
    void setDeviceList(const QList<DeviceItem> &deviceList);
    // Without an open project only an image file can be downloaded.
    void setProjectOpen(bool open);
    void setFileChooser(FileChooser chooser);

    bool isBusy() const { return busy; }
    QString chosenFile() const { return fileName; }

    // Refused while a download runs (Escape would otherwise hide the window under it).
    void reject() override;

signals:
    // Every status text as it appears, for whoever follows the download.
    void statusShown(const QString &text);

public slots:
    void on_btnWriteProject_clicked();
    void on_btnWriteFile_clicked();
    void on_toolButton_clicked();
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void clearSuccess();
    void clearError();
    void writeSuccess(int page, int number);
    void writeError();
    void checkSuccess(int page, int number);
    void checkError();
    void downSuccess();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showSource(bool project);
    void startDownload(const QByteArray &image, const QString &deviceName);
    void deviceMissing();
    void failed(DownloadProgress::Event event);
    void apply(const DownloadProgress::Step &step);
    void showProgress(int value);
    void showStatus(const QString &text);
    QString text(const QString &key) const;

    Ui::WriteDialog *ui;
    float scale = 1.0f;
    QSettings *languageText = nullptr;
    QString language = QStringLiteral("zh");
    QList<DeviceItem> deviceList;
    Project project;
    Matching matching;
    QList<Macro> macros;
    QStringList profileNames;
    bool projectOpen = false;
    bool busy = false;
    bool finished = false;
    DownloadProgress::Tracker tracker;
    // A progress bar repaints itself at once on every new value, and a fast keyboard sends
    // thousands of chunk signals that the event loop delivers in one batch; the bar follows them
    // at most once a frame, the latest value winning.
    QElapsedTimer barShown;
    QTimer barTimer;
    int barPending = 0;
    QString fileName;
    QByteArray image;
    QPointer<DataThread> dataThread;
    QString downloadCaption;
    FileChooser fileChooser;
};
