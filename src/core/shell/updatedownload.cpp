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

UpdateDownload::UpdateDownload(QObject *parent) : QObject(parent) { }

UpdateDownload::~UpdateDownload()
{
    if (m_reply) {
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
    if (m_reply)
        return false;
    m_error.clear();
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
    m_sha256 = sha256.trimmed().toLower();
    delete m_hash;
    m_hash = new QCryptographicHash(QCryptographicHash::Sha256);

    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest get(url);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    get.setTransferTimeout(60000);
    m_reply = m_manager->get(get);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::readyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::replyFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpdateDownload::progress);
    return true;
}

void UpdateDownload::readyRead()
{
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_received > maxBytes) {
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    m_hash->addData(chunk);
    if (m_file->write(chunk) != chunk.size())
        m_writeFailed = true;
}

void UpdateDownload::replyFinished()
{
    QNetworkReply *reply = m_reply;
    reply->deleteLater();
    if (reply->bytesAvailable() > 0 && !m_writeFailed)
        readyRead();
    m_reply = nullptr;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    if (status != 200)
        return fail(QStringLiteral("HTTP status %1").arg(status));
    if (!ShellSettings::isAllowedUrl(reply->url()))
        return fail(QStringLiteral("redirected to a refused address"));
    if (m_writeFailed)
        return fail(m_received > maxBytes ? QStringLiteral("file too large") : m_file->errorString());
    if (m_received == 0)
        return fail(QStringLiteral("empty file"));
    if (length.isValid() && length.toLongLong() != m_received)
        return fail(QStringLiteral("incomplete: %1 of %2 bytes").arg(m_received).arg(length.toLongLong()));
    if (!m_sha256.isEmpty() && QString::fromLatin1(m_hash->result().toHex()) != m_sha256)
        return fail(QStringLiteral("checksum mismatch"));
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
