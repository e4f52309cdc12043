/*
 * Streams one HTTP GET into a QSaveFile while hashing it, and publishes the file only from
 * replyFinished() once every check has passed. start() resets the per-run state and wires up the
 * reply's signals. readyRead() counts, hashes and writes each chunk. abortWith() records a reason
 * before it aborts, so that replyFinished() reports that reason, and fail() discards the temporary
 * file. m_reply doubles as the running flag: it is set from a successful start() until finished()
 * is emitted.
 */
#include "updatedownload.h"

#include "datapaths.h"
#include "shellsettings.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

UpdateDownload::UpdateDownload(QObject *parent) : QObject(parent), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { abortWith(QStringLiteral("took too long")); });
}

void UpdateDownload::setLimits(qint64 bytes, int overall, int stall)
{
    m_maxBytes = bytes;
    m_overallMs = overall;
    m_stallMs = stall;
}

void UpdateDownload::abortWith(const QString &why)
{
    // With no running reply there is nothing to abort, so a late timeout or a cancel() after the
    // end is ignored.
    if (!m_reply)
        return;
    m_abortReason = why;
    m_reply->abort(); // finished() follows at once and reports the reason
}

void UpdateDownload::cancel()
{
    abortWith(QStringLiteral("cancelled"));
}

UpdateDownload::~UpdateDownload()
{
    if (m_reply) {
        // Disconnected first, so the finished() that abort() emits cannot reach replyFinished() on
        // an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_file)
        m_file->cancelWriting();
    delete m_file;
    delete m_hash;
}

QString UpdateDownload::fileNameFor(const QUrl &url)
{
    // Decoding first exposes encoded separators: "%2E%2E%5Csetup.exe" decodes to "..\setup.exe",
    // becomes "../setup.exe", and only "setup.exe" is kept; leading dots go next, so ".run"
    // becomes "run".
    QString name = url.fileName(QUrl::FullyDecoded);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("update-installer");
    return name;
}

QString UpdateDownload::targetFolder()
{
    const QString folder = DataPaths::dataFolder();
    if (QDir().mkpath(folder))
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool UpdateDownload::start(const QUrl &url, const QString &folder, const QString &sha256)
{
    // One download per object: a second start() while one is running returns false and leaves the
    // running one untouched.
    if (m_reply)
        return false;
    m_error.clear();
    m_abortReason.clear();
    m_received = 0;
    m_writeFailed = false;
    if (!ShellSettings::isAllowedUrl(url)) {
        m_error = QStringLiteral("refused address %1").arg(url.toString());
        qDebug() << "update download refused:" << url.toString();
        return false;
    }
    m_fileName = folder + QLatin1Char('/') + fileNameFor(url);
    delete m_file;
    m_file = new QSaveFile(m_fileName);
    // Unbuffered, so that a short write on a full disk shows at the write that failed.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qDebug() << "file open error!!!";
        m_error = m_file->errorString();
        delete m_file;
        m_file = nullptr;
        return false;
    }
    // Lowered because toHex() yields lowercase digits, and replyFinished() compares against those.
    m_sha256 = sha256.trimmed().toLower();
    delete m_hash;
    m_hash = new QCryptographicHash(QCryptographicHash::Sha256);

    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest get(url);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The stall limit: no byte for this long ends the transfer.
    get.setTransferTimeout(m_stallMs);
    m_reply = m_manager->get(get);
    // Without a bound the network layer reads as fast as the server sends and keeps what the
    // disk has not yet taken in memory.
    m_reply->setReadBufferSize(bufferBytes);
    m_deadline->start(m_overallMs);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // Refuses early from the announced length, before any body byte is written; readyRead()
        // still enforces the limit when no length is announced or the announced one is wrong.
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBytes)
            abortWith(QStringLiteral("file too large"));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::readyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::replyFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpdateDownload::progress);
    return true;
}

void UpdateDownload::readyRead()
{
    if (!m_reply || m_writeFailed)
        return;
    const QByteArray chunk = m_reply->readAll();
    // Counted before the check, so the chunk that crosses the limit is neither hashed nor written.
    m_received += chunk.size();
    if (m_received > m_maxBytes) {
        abortWith(QStringLiteral("file too large"));
        return;
    }
    m_hash->addData(chunk);
    // A short write only marks the failure; later chunks are ignored, and replyFinished() reports
    // the file's error.
    if (m_file->write(chunk) != chunk.size())
        m_writeFailed = true;
}

void UpdateDownload::replyFinished()
{
    QNetworkReply *reply = m_reply;
    m_deadline->stop();
    reply->deleteLater();
    // Bytes still buffered when the reply ends are written now, except after an abort, whose
    // reason decides the outcome.
    if (m_abortReason.isEmpty() && reply->bytesAvailable() > 0 && !m_writeFailed)
        readyRead();
    // Cleared before any outcome is emitted, so isRunning() is false and a slot connected to
    // finished() may call start() again.
    m_reply = nullptr;
    // The recorded reason is checked first, so a cancel or a size or time limit is reported as
    // such rather than as the network layer's cancellation error.
    if (!m_abortReason.isEmpty())
        return fail(m_abortReason);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // The transfer timeout ends a stalled transfer as a cancellation.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return fail(QStringLiteral("the server stopped sending"));
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    if (status != 200)
        return fail(QStringLiteral("HTTP status %1").arg(status));
    if (!ShellSettings::isAllowedUrl(reply->url()))
        return fail(QStringLiteral("redirected to a refused address"));
    if (m_writeFailed)
        return fail(m_file->errorString());
    if (m_received == 0)
        return fail(QStringLiteral("empty file"));
    // Example: a Content-Length of 1000 with 800 bytes received fails as "incomplete: 800 of 1000
    // bytes".
    if (length.isValid() && length.toLongLong() != m_received)
        return fail(QStringLiteral("incomplete: %1 of %2 bytes").arg(m_received).arg(length.toLongLong()));
    if (!m_sha256.isEmpty() && QString::fromLatin1(m_hash->result().toHex()) != m_sha256)
        return fail(QStringLiteral("checksum mismatch"));
    // Only here does the temporary file take the target name.
    if (!m_file->commit())
        return fail(m_file->errorString());
    delete m_file;
    m_file = nullptr;
    emit finished(true);
}

void UpdateDownload::fail(const QString &why)
{
    qDebug() << "update download failed:" << why;
    m_error = why;
    if (m_file) {
        m_file->cancelWriting();
        m_file->commit(); // discards the temporary file after cancelWriting()
        delete m_file;
        m_file = nullptr;
    }
    emit finished(false);
}
