#include "inputcapture.h"
#include "macro/nativekeymap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

// How long a key release is held back to see whether it is half of an X11 auto-repeat pair.
// The server sends a repeat as a release and a press with the same time stamp, right after
// each other; a person cannot release and press a key again this fast.
constexpr int repeatPairWindowMs = 15;

// Keyboard grab of the main window plus an application event filter. The filter sees a key
// event first at the window it is sent to and swallows it there, so no widget receives it; it
// takes a mouse-button event at its first widget, where Qt marks it spontaneous (copies passed
// on to parent widgets are not), so each click counts once.
class LinuxInputCapture : public InputCapture
{
public:
    LinuxInputCapture(QWidget *window, QObject *parent) : InputCapture(window, parent)
    {
        m_releaseTimer.setSingleShot(true);
        m_releaseTimer.setInterval(repeatPairWindowMs);
        QObject::connect(&m_releaseTimer, &QTimer::timeout, this, [this] { flushRelease(); });
    }
    ~LinuxInputCapture() override
    {
        if (isCapturing())
            uninstall();
    }

protected:
    void install() override
    {
        qApp->installEventFilter(this);
        if (QWidget *w = window())
            w->grabKeyboard();
    }

    void uninstall() override
    {
        m_releaseTimer.stop();
        m_pendingRelease = -1;
        if (QWidget *w = window())
            w->releaseKeyboard();
        qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Accepting it keeps menu shortcuts and mnemonics from taking the key.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            keyEvent(static_cast<QKeyEvent *>(event));
            event->accept();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            if (watched->isWidgetType() && event->spontaneous()) {
                flushRelease();
                const int code = buttonCode(static_cast<QMouseEvent *>(event)->button());
                if (code >= 0)
                    reportMouseButton(event->type() != QEvent::MouseButtonRelease, code);
            }
            return false;
        default: return false;
        }
    }

private:
    void keyEvent(const QKeyEvent *key)
    {
        if (key->isAutoRepeat())
            return;
        // No Windows key has code 0: a key without a code reads as an empty row of the key
        // table, and its press is not mistaken for a repeat of "no key" (-1).
        int vk = NativeKeyMap::virtualKey(key->nativeScanCode(), key->key(), key->modifiers());
        if (vk < 0)
            vk = 0;
        if (key->type() == QEvent::KeyRelease) {
            flushRelease();
            m_pendingRelease = vk;
            m_pendingTime = key->timestamp();
            m_releaseTimer.start();
            return;
        }
        // A press of the released key at the release's time is the server repeating the key:
        // the key is still held, so neither half is reported.
        if (m_pendingRelease == vk && key->timestamp() - m_pendingTime <= 1 && key->timestamp() != 0) {
            m_releaseTimer.stop();
            m_pendingRelease = -1;
            return;
        }
        flushRelease();
        reportKey(true, vk);
    }

    void flushRelease()
    {
        if (m_pendingRelease < 0)
            return;
        m_releaseTimer.stop();
        const int vk = m_pendingRelease;
        m_pendingRelease = -1;
        reportKey(false, vk);
    }

    static int buttonCode(Qt::MouseButton button)
    {
        switch (button) {
        case Qt::LeftButton: return LeftButtonCode;
        case Qt::RightButton: return RightButtonCode;
        case Qt::MiddleButton: return MiddleButtonCode;
        default: return -1;
        }
    }

    QTimer m_releaseTimer;
    int m_pendingRelease = -1;
    ulong m_pendingTime = 0;
};

} // namespace

InputCapture *InputCapture::create(QWidget *window, QObject *parent)
{
    return new LinuxInputCapture(window, parent);
}
