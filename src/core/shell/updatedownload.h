#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QCryptographicHash;
class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTimer;

// Downloads an installer into a folder and hands it over only when it arrived whole: the HTTP
// status is 200, the byte count matches the announced length, and, when a checksum is known,
// the SHA-256 matches. Until then the bytes live in a temporary file, so a failed or cut-off
// download leaves nothing behind that could be started.
// The download is bounded: at most maxBytes on disk and a small buffer in memory (the network
// is read only as fast as the disk takes it), an overall time limit, and a stall limit for a
// server that stops sending. cancel() ends it at any moment.
class UpdateDownload : public QObject
{
    Q_OBJECT

public:
    explicit UpdateDownload(QObject *parent = nullptr);
    ~UpdateDownload() override;

    // The installer's file name for a download address: the last path component, stripped of
    // anything that could leave the target folder; "update-installer" when nothing is left.
    static QString fileNameFor(const QUrl &url);
    // The folder the installer goes to: the data folder, created when missing; the documents
    // folder when it cannot be created.
    static QString targetFolder();

    // Starts the download of url into folder. sha256 (hexadecimal) may be empty. Returns false
    // when the address is refused or the target cannot be opened; finished() then never comes.
    bool start(const QUrl &url, const QString &folder, const QString &sha256);
    QString fileName() const { return m_fileName; }
    QString errorText() const { return m_error; }
    bool isRunning() const { return m_reply != nullptr; }
    // Stops a running download; finished(false) follows with the reason "cancelled" and
    // nothing is left behind.
    void cancel();

    // Refuses bodies above this size; an installer is a few megabytes.
    static constexpr qint64 maxBytes = 256LL * 1024 * 1024;
    // What the network layer may hold in memory at once.
    static constexpr qint64 bufferBytes = 256 * 1024;
    static constexpr int overallMs = 15 * 60 * 1000;
    static constexpr int stallMs = 60 * 1000;
    // For tests and special setups: other bounds for the next start().
    void setLimits(qint64 bytes, int overall, int stall);

signals:
    void progress(qint64 bytesRead, qint64 totalBytes);
    // ok: the file is complete at fileName(). Otherwise nothing was written and errorText()
    // says why.
    void finished(bool ok);

private:
    void readyRead();
    void replyFinished();
    void fail(const QString &why);
    void abortWith(const QString &why);

    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    QSaveFile *m_file = nullptr;
    QCryptographicHash *m_hash = nullptr;
    QString m_fileName;
    QString m_sha256;
    QString m_error;
    qint64 m_received = 0;
    bool m_writeFailed = false;
    QString m_abortReason;
    QTimer *m_deadline = nullptr;
    qint64 m_maxBytes = maxBytes;
    int m_overallMs = overallMs;
    int m_stallMs = stallMs;
};
