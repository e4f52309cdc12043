#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class VirtualKeyboard;

// Puts a VirtualKeyboard on a local socket so that another process can reach it through the
// "socket:PATH" back end: each 65-byte report read from a connection is handed to the keyboard
// and its reply goes back as 64 bytes; no reply sends nothing. The keyboard's latency is spent
// once before it takes a report and once before its reply goes out. When the keyboard is
// unplugged, every connection is dropped and the socket stops listening. A reply the keyboard
// holds back (a late reply) is sent when its delay has passed, while the emulator goes on
// serving. A connection counts as a handle from its first report until it closes, so a probe
// that only connects is not one.
class EmulatorServer : public QObject
{
    Q_OBJECT

public:
    explicit EmulatorServer(std::shared_ptr<VirtualKeyboard> keyboard, QObject *parent = nullptr);
    ~EmulatorServer() override;

    // Listens on `path`, replacing a stale socket file left by an emulator that died.
    bool listen(const QString &path, QString *error);
    void close();
    bool isListening() const;

    VirtualKeyboard *keyboard() const { return m_keyboard.get(); }

signals:
    // The host sent the finish command after a download.
    void finished();
    void unplugged();
    // A second connection sent a report while another one that had spoken was still open.
    void twoHandles();

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);

    std::shared_ptr<VirtualKeyboard> m_keyboard;
    QLocalServer *m_server;
};
