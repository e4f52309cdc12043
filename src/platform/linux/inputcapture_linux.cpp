#include "inputcapture.h"
#include "macro/nativekeymap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Keyboard grab of the main window plus an application event filter. The filter sees a key
// event first at the window it is sent to and swallows it there, so no widget receives it; it
// takes a mouse-button event at its first widget, where Qt marks it spontaneous (copies passed
// on to parent widgets are not), so each click counts once.
class LinuxInputCapture : public InputCapture
{
public:
    LinuxInputCapture(QWidget *window, QObject *parent) : InputCapture(window, parent) { }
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
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat()) {
                const int vk = NativeKeyMap::virtualKey(key->nativeScanCode(), key->key(), key->modifiers());
                // No Windows key has code 0: a key without a code reads as an empty row of the
                // key table, and its press is not mistaken for a repeat of "no key" (-1).
                reportKey(event->type() == QEvent::KeyPress, vk < 0 ? 0 : vk);
            }
            key->accept();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            if (watched->isWidgetType() && event->spontaneous()) {
                const int code = buttonCode(static_cast<QMouseEvent *>(event)->button());
                if (code >= 0)
                    reportMouseButton(event->type() != QEvent::MouseButtonRelease, code);
            }
            return false;
        default: return false;
        }
    }

private:
    static int buttonCode(Qt::MouseButton button)
    {
        switch (button) {
        case Qt::LeftButton: return LeftButtonCode;
        case Qt::RightButton: return RightButtonCode;
        case Qt::MiddleButton: return MiddleButtonCode;
        default: return -1;
        }
    }
};

} // namespace

InputCapture *InputCapture::create(QWidget *window, QObject *parent)
{
    return new LinuxInputCapture(window, parent);
}
