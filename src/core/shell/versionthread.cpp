/*
 * Runs one blocking update check inside run(). The network manager, reply, event loop and timers
 * all live on that thread's stack, and a local event loop waits for the reply. The outcome leaves
 * only through request() or failed(), both emitted from the worker thread. parseReply() is a
 * static function and needs no thread. manager and reply point at stack objects only while run()
 * executes.
 */
#include "versionthread.h"

#include "shellsettings.h"

#include <QDebug>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

VersionThread::VersionThread(QObject *parent) : VersionThread(ShellSettings::updateUrl(), parent) { }

VersionThread::VersionThread(const QUrl &url, QObject *parent) : QThread(parent), m_url(url) { }

UpdateOffer VersionThread::parseReply(const QByteArray &body, QString *error)
{
    UpdateOffer offer;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return offer;
    }
    // Valid JSON that is not an object, such as an array, gives an empty offer and leaves error
    // untouched.
    if (!document.isObject())
        return offer;
    // Missing keys give empty values: with no "version" array, toArray() is empty, at(0) is
    // undefined and toObject() is empty, so every field ends up an empty string.
    const QJsonObject first = document.object().value(QLatin1String("version")).toArray().at(0).toObject();
    offer.versionName = first.value(QLatin1String("versionName")).toString();
    offer.download = first.value(QLatin1String("download")).toString();
    offer.sha256 = first.value(QLatin1String("sha256")).toString().trimmed().toLower();
    return offer;
}

void VersionThread::run()
{
    if (!ShellSettings::isAllowedUrl(m_url)) {
        qDebug() << "update check refused: not an https address:" << m_url.toString();
        emit failed(m_url.toString());
        return;
    }
    QNetworkAccessManager network;
    manager = &network;
    QNetworkRequest get(m_url);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    get.setTransferTimeout(m_timeoutMs);
    reply = manager->get(get);
    // The network layer holds no more than a reply may be; an endless body stops there.
    reply->setReadBufferSize(maxReplyBytes + 1);

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborts once the body passes the limit; the read buffer of one byte more lets the excess
    // arrive so that it can be seen.
    connect(reply, &QNetworkReply::downloadProgress, &loop, [this](qint64 received, qint64) {
        if (received > maxReplyBytes)
            reply->abort();
    });
    // A server that trickles must not keep the thread alive past the limit, nor past the
    // program's wish to stop.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, [this] { reply->abort(); });
    deadline.start(m_timeoutMs);
    QTimer interruption;
    // Polled every 100 ms, because a requested interruption sends no signal.
    connect(&interruption, &QTimer::timeout, &loop, [this] {
        if (isInterruptionRequested())
            reply->abort();
    });
    interruption.start(100);
    // The wait is skipped when the reply has already finished, since the quit from finished()
    // would then never come.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure;
    // An abort by the deadline, by the size limit or by an interruption ends up here as a network
    // error.
    if (reply->error() != QNetworkReply::NoError) {
        failure = reply->errorString();
        qDebug() << failure;
    } else if (status != 200) {
        failure = QStringLiteral("HTTP %1").arg(status);
        qDebug() << "update check: HTTP status" << status;
    } else if (!ShellSettings::isAllowedUrl(reply->url())) {
        failure = reply->url().toString();
        qDebug() << "update check: redirected to a refused address" << failure;
    } else {
        QString error;
        const UpdateOffer offer = parseReply(reply->read(maxReplyBytes), &error);
        if (!error.isEmpty())
            qDebug() << "error:" << error;
        versionName = offer.versionName;
        download = offer.download;
        // The reply is deleted while the local manager still exists; both pointers are cleared
        // because the manager goes out of scope when run() returns.
        delete reply;
        reply = nullptr;
        manager = nullptr;
        emit request(versionName, download, offer.sha256);
        return;
    }
    delete reply;
    reply = nullptr;
    manager = nullptr;
    emit failed(failure);
}
