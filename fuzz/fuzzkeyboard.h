#pragma once

#include "device/hidtransport.h"

#include <QByteArray>
#include <QList>
#include <QQueue>

class VirtualKeyboard;

// A keyboard steered by fuzz input, behind the same seam as the real one. It answers like the
// keyboard emulator except where the input's script says otherwise, so that a short input can
// reach any point of a 3,200-exchange download. The script is a series of steps
//     skip (2 bytes, little-endian)  action (1 byte)  parameters
// where skip counts the reports answered normally before the action hits one. Actions: drop the
// reply, fail the read, fail the write, replace the reply with raw bytes, flip one reply byte,
// cut the reply short, repeat the previous reply, queue the reply twice, unplug. Replies queue up
// as in a real device's input buffer.
class FuzzKeyboard : public HidDevice
{
public:
    FuzzKeyboard(const QByteArray &script, VirtualKeyboard *keyboard);

    int write(const unsigned char *data, std::size_t length) override;
    int readTimeout(unsigned char *data, std::size_t length, int milliseconds) override;

    // Reports the host tried to send (delivered or not) and every report as it was sent.
    int writeCount() const { return m_sent.size(); }
    const QList<QByteArray> &sent() const { return m_sent; }
    // True once a reply's bytes were made up or changed, rather than dropped, delayed or
    // repeated: the host cannot tell such a keyboard from an honest one.
    bool repliesForged() const { return m_forged; }

private:
    enum Action : unsigned char {
        DropReply,
        FailRead,
        FailWrite,
        RawReply,
        FlipByte,
        ShortReply,
        StaleReply,
        DoubleReply,
        Unplug,
        ActionCount
    };
    struct Step
    {
        int exchange = 0;
        Action action = DropReply;
        QByteArray parameters;
    };
    struct Pending
    {
        QByteArray bytes;
        int length = 0; // what the read reports; may be less than the bytes
    };

    VirtualKeyboard *m_keyboard;
    QList<Step> m_steps;
    QList<QByteArray> m_sent;
    QQueue<Pending> m_pending;
    QByteArray m_lastReply;
    bool m_failNextRead = false;
    bool m_unplugged = false;
    bool m_forged = false;
};
