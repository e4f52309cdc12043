// Device notices and the input captured while recording: the Windows messages, and on other
// platforms the same handlers reached through a keyboard grab and an application event filter.
#include "keys/keytable.h"
#include "mainwindow.h"
#include "shell/trace.h"
#include "shell/virtualkeys.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>

#ifdef Q_OS_WIN
#include <dbt.h>
#include <windows.h>
#endif

namespace {

constexpr int WmKeyDown = 0x0100;
constexpr int WmKeyUp = 0x0101;
constexpr int WmLButtonDown = 0x0201;
constexpr int WmLButtonUp = 0x0202;
constexpr int WmRButtonDown = 0x0204;
constexpr int WmRButtonUp = 0x0205;
constexpr int WmMButtonDown = 0x0207;
constexpr int WmMButtonUp = 0x0208;
constexpr unsigned WmHookKeyboard = 1534;
constexpr unsigned WmHookMouse = 1535;

#ifdef Q_OS_WIN
HHOOK keyboardHook = nullptr;
HHOOK mouseHook = nullptr;
HWND hookWindow = nullptr;
bool hooksActive = false;

LRESULT CALLBACK keyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && hooksActive) {
        SendMessageW(hookWindow, WmHookKeyboard, wParam, lParam);
        return 1;
    }
    return CallNextHookEx(keyboardHook, nCode, wParam, lParam);
}

LRESULT CALLBACK mouseProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION)
        SendMessageW(hookWindow, WmHookMouse, wParam, lParam);
    return CallNextHookEx(mouseHook, nCode, wParam, lParam);
}
#else
// Takes every key and mouse button of the application while recording and hands it to the
// main window as the Windows hooks would. Keys are swallowed, mouse buttons pass on (the
// click on Stop must still reach its button).
class InputCapture : public QObject
{
public:
    explicit InputCapture(MainWindow *window) : QObject(window), m_window(window) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            // A held key repeats its press; the main window drops repeated downs by itself,
            // but the synthetic releases in between would split one press into many.
            if (key->isAutoRepeat() && event->type() == QEvent::KeyRelease)
                return true;
            const int vk = VirtualKeys::fromQtKey(
                key->key(), key->nativeScanCode(), key->modifiers().testFlag(Qt::KeypadModifier));
            m_window->hookKeyboard(event->type() == QEvent::KeyPress ? WmKeyDown : WmKeyUp, vk);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const bool down = event->type() == QEvent::MouseButtonPress;
            // One event per click: a press reaches every widget on the way to its target.
            if (!mouse->spontaneous() || mouse->timestamp() == m_lastTimestamp)
                return false;
            m_lastTimestamp = mouse->timestamp();
            if (mouse->button() == Qt::LeftButton)
                m_window->hookMouse(down ? WmLButtonDown : WmLButtonUp);
            else if (mouse->button() == Qt::RightButton)
                m_window->hookMouse(down ? WmRButtonDown : WmRButtonUp);
            else if (mouse->button() == Qt::MiddleButton)
                m_window->hookMouse(down ? WmMButtonDown : WmMButtonUp);
            return false;
        }
        default: return false;
        }
    }

private:
    MainWindow *m_window;
    ulong m_lastTimestamp = 0;
};
#endif

} // namespace

void MainWindow::registerDeviceNotifications()
{
#ifdef Q_OS_WIN
    static const GUID classes[] = {
        {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}},
        {0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}},
        {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}},
        {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}},
    };
    for (const GUID &interfaceClass : classes) {
        DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
        filter.dbcc_size = sizeof(filter);
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = interfaceClass;
        if (!RegisterDeviceNotificationW(
                reinterpret_cast<HANDLE>(winId()), &filter, DEVICE_NOTIFY_WINDOW_HANDLE))
            qDebug() << "注册失败" << GetLastError();
    }
#else
    // Hot-plug arrives through the platform's device watcher, which calls
    // deviceInterfaceChanged() with a name of the same form.
#endif
}

bool MainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
#ifdef Q_OS_WIN
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_DEVICECHANGE
        && (msg->wParam == DBT_DEVICEARRIVAL || msg->wParam == DBT_DEVICEREMOVECOMPLETE)) {
        const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(msg->lParam);
        if (header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
            const auto *device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header);
            deviceInterfaceChanged(QString::fromWCharArray(device->dbcc_name));
        }
    } else if (msg->message == WmHookKeyboard) {
        const auto *hook = reinterpret_cast<const KBDLLHOOKSTRUCT *>(msg->lParam);
        if (hookKeyboard(int(msg->wParam & ~WPARAM(4)), int(hook->vkCode))) {
            *result = 1;
            return true;
        }
    } else if (msg->message == WmHookMouse) {
        hookMouse(int(msg->wParam));
    }
#endif
    return QMainWindow::nativeEvent(eventType, message, result);
}

bool MainWindow::hookKeyboard(int message, int vkCode)
{
    if (message == WmKeyDown) {
        if (vkCode == lastKey)
            return true;
        const KeyCode key = KeyTable::keyByVk(vkCode);
        if (recordingMode == QLatin1String("macro")) {
            ui->pageMacro->addKeyEvent(QStringLiteral("key"), key, QStringLiteral("down"));
            ui->pageMacro->restartDelayTimer();
        } else if (recordingMode == QLatin1String("editMacro")) {
            ui->pageMacro->setEditedKey(key);
        } else if (recordingMode == QLatin1String("editComb")) {
            ui->pageEdit->typedKeyDown(key);
        }
        lastKey = vkCode;
    } else if (message == WmKeyUp) {
        if (recordingMode == QLatin1String("macro")) {
            ui->pageMacro->addKeyEvent(
                QStringLiteral("key"), KeyTable::keyByVk(vkCode), QStringLiteral("up"));
            ui->pageMacro->restartDelayTimer();
        } else if (recordingMode == QLatin1String("editComb")) {
            ui->pageEdit->typedKeyUp();
        }
        lastKey = -1;
    }
    return false;
}

bool MainWindow::hookMouse(int message)
{
    if (recordingMode != QLatin1String("macro"))
        return false;
    struct Button
    {
        int down;
        int up;
        const char *name;
        int code;
    };
    static const Button buttons[] = {{WmLButtonDown, WmLButtonUp, "Left", 240},
        {WmRButtonDown, WmRButtonUp, "Right", 241}, {WmMButtonDown, WmMButtonUp, "Middle", 242}};
    for (const Button &button : buttons) {
        if (message == button.down || message == button.up) {
            ui->pageMacro->addMouseEvent(QStringLiteral("mouse"), QLatin1String(button.name), button.code,
                message == button.down ? QStringLiteral("down") : QStringLiteral("up"));
            ui->pageMacro->restartDelayTimer();
        }
    }
    return false;
}

void MainWindow::installHooks()
{
#ifdef Q_OS_WIN
    hookWindow = reinterpret_cast<HWND>(winId());
    hooksActive = true;
    if (!keyboardHook)
        keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardProc, GetModuleHandleW(nullptr), 0);
    if (!mouseHook)
        mouseHook = SetWindowsHookExW(WH_MOUSE_LL, mouseProc, GetModuleHandleW(nullptr), 0);
#else
    if (!inputCapture) {
        inputCapture = new InputCapture(this);
        qApp->installEventFilter(inputCapture);
    }
    grabKeyboard();
#endif
}

void MainWindow::removeHooks()
{
#ifdef Q_OS_WIN
    hooksActive = false;
    if (keyboardHook)
        UnhookWindowsHookEx(keyboardHook);
    if (mouseHook)
        UnhookWindowsHookEx(mouseHook);
    keyboardHook = nullptr;
    mouseHook = nullptr;
#else
    if (inputCapture) {
        qApp->removeEventFilter(inputCapture);
        delete inputCapture;
        inputCapture = nullptr;
        releaseKeyboard();
    }
#endif
}

void MainWindow::on_pageMacro_recordStart(const QString &type)
{
    ZELT_TRACE(QStringLiteral("开始录制宏命令"));
    recordingMode = type;
    installHooks();
}

void MainWindow::on_pageMacro_recordStop()
{
    ZELT_TRACE(QStringLiteral("宏命令录制结束"));
    removeHooks();
    recordingMode.clear();
}

void MainWindow::on_pageEdit_recordStart(const QString &type)
{
    ZELT_TRACE(QStringLiteral("开始录制组合键"));
    recordingMode = type;
    installHooks();
}

void MainWindow::on_pageEdit_recordStop()
{
    ZELT_TRACE(QStringLiteral("组合键录制结束"));
    removeHooks();
    recordingMode.clear();
}
