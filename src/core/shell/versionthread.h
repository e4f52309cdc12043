#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// What the update server offers: the newest version, where its installer is and, when the
// server publishes it, the installer's SHA-256 in hexadecimal.
struct UpdateOffer
{
    QString versionName;
    QString download;
    QString sha256;
};

// One update check on its own thread: fetches the update description from the update server
// and reports what it offers through request(). A network failure ends the check silently.
// The check is bounded in time (timeoutMs overall) and in memory (maxReplyBytes), and ends
// early when interruption is requested.
class VersionThread : public QThread
{
    Q_OBJECT

public:
    // Checks the configured update server.
    explicit VersionThread(QObject *parent = nullptr);
    // Checks the given address instead.
    explicit VersionThread(const QUrl &url, QObject *parent = nullptr);

    // Reads an update description. On a parse error *error gets the parser's text and the
    // offer is empty; a document without a usable "version" array also gives an empty offer.
    static UpdateOffer parseReply(const QByteArray &body, QString *error = nullptr);

    // Longest time a whole check takes, however the server sends (a trickle included).
    static constexpr int timeoutMs = 30000;
    // Another limit for the next run (tests).
    void setTimeout(int ms) { m_timeoutMs = ms; }
    // An update description is a few hundred bytes; anything far larger is not one.
    static constexpr qint64 maxReplyBytes = 64 * 1024;

signals:
    void request(QString version, QString url, QString sha256);
    // The server could not be reached or did not answer with an update description: the
    // network's own error text, or the HTTP status.
    void failed(QString reason);

protected:
    void run() override;

private:
    QUrl m_url;
    int m_timeoutMs = timeoutMs;
    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *reply = nullptr;
    QString versionName;
    QString download;
};
