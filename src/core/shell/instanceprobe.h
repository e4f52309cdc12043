#pragma once

#include <QString>

class QLocalServer;
class QObject;

// The single-instance guard's socket work, apart from the application object so that it can be
// tested on its own. The socket is private to the user: on Unix it lives in the user's runtime
// folder and only the owner may connect.
namespace InstanceProbe {

// The full socket name for a server name (the executable's file name).
QString socketName(const QString &serverName);

// True when another instance answers within the timeout.
bool otherInstanceAnswers(const QString &serverName, int timeoutMs = 500);

// Listens on the server name, removing a stale name left by a crashed instance once. Returns the
// listening server (a child of parent) or nullptr when listening failed for another reason.
QLocalServer *listen(const QString &serverName, QObject *parent);

} // namespace InstanceProbe
