#pragma once

#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;
class QObject;

// The single-instance guard's work, apart from the application object so that it can be tested
// on its own. The claim is a lock file taken atomically (two starts at the same moment cannot
// both win) in a folder private to the user, beside the socket through which a later start
// brings the running window to the front. No shared folder is ever used: another user could
// plant a listener or a lock there.
namespace InstanceProbe {

// The folder for the lock and the socket: the user's runtime folder when it is a folder of the
// user's that nobody else may enter, else a private folder in the user's cache folder (created
// 0700). Empty when neither can be had; the program then runs without a guard.
QString privateFolder();

// The full socket name for a server name (the executable's file name), in privateFolder();
// empty when there is no private folder.
QString socketName(const QString &serverName);

// True when another instance answers within the timeout.
bool otherInstanceAnswers(const QString &serverName, int timeoutMs = 500);

// Listens on the server name, removing a stale name left by a crashed instance once. Returns the
// listening server (a child of parent) or nullptr when listening failed for another reason.
QLocalServer *listen(const QString &serverName, QObject *parent);

struct Claim
{
    // Held for as long as this instance runs; null when another instance holds the claim.
    std::unique_ptr<QLockFile> lock;
    // This instance's listener (a child of the parent given), when the claim is ours.
    QLocalServer *server = nullptr;
    bool otherRunning = false;
};

// Claims the single instance: takes the lock (a lock left by a crashed instance is taken over)
// and listens; when another instance holds it, asks that one to come to the front instead.
Claim claim(const QString &serverName, QObject *parent);

} // namespace InstanceProbe
