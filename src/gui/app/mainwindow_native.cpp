// Device notices and the input captured while recording. The platform layer delivers both
// (device-interface notifications or a udev monitor; low-level hooks or a keyboard grab); the
// main window routes them to the pages as one set of handlers.
#include "devicewatcher.h"
#include "inputcapture.h"
#include "keys/keytable.h"
#include "mainwindow.h"
#include "shell/trace.h"
#include "ui_mainwindow.h"

namespace {

constexpr int WmKeyDown = 0x0100;
constexpr int WmKeyUp = 0x0101;
constexpr int WmLButtonDown = 0x0201;
constexpr int WmLButtonUp = 0x0202;
constexpr int WmRButtonDown = 0x0204;
constexpr int WmRButtonUp = 0x0205;
constexpr int WmMButtonDown = 0x0207;
constexpr int WmMButtonUp = 0x0208;

} // namespace

void MainWindow::registerDeviceNotifications()
{
    deviceWatcher = DeviceWatcher::create(this);
#ifdef Q_OS_WIN
    // Device-interface notifications are sent to a native window; asking for its handle creates
    // it now. Elsewhere the watcher needs no window, which is then created when it first shows.
    deviceWatcher->registerWindow(quintptr(winId()));
#endif
    connect(deviceWatcher, &DeviceWatcher::devicesChanged, this, &MainWindow::refreshDevices);

    inputCapture = InputCapture::create(this, this);
    connect(inputCapture, &InputCapture::keyDown, this, [this](int vk) { hookKeyboard(WmKeyDown, vk); });
    connect(inputCapture, &InputCapture::keyUp, this, [this](int vk) { hookKeyboard(WmKeyUp, vk); });
    connect(inputCapture, &InputCapture::mouseButtonDown, this, [this](int code) {
        hookMouse(code == InputCapture::LeftButtonCode  ? WmLButtonDown
                : code == InputCapture::RightButtonCode ? WmRButtonDown
                                                        : WmMButtonDown);
    });
    connect(inputCapture, &InputCapture::mouseButtonUp, this, [this](int code) {
        hookMouse(code == InputCapture::LeftButtonCode  ? WmLButtonUp
                : code == InputCapture::RightButtonCode ? WmRButtonUp
                                                        : WmMButtonUp);
    });
}

bool MainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    if (deviceWatcher)
        deviceWatcher->nativeMessage(eventType, message);
    return QMainWindow::nativeEvent(eventType, message, result);
}

void MainWindow::deviceInterfaceChanged(const QString &interfaceName)
{
    deviceWatcher->notice(interfaceName);
}

bool MainWindow::hookKeyboard(int message, int vkCode)
{
    if (message == WmKeyDown) {
        // A held key repeats its press; one press per held key is recorded.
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
    static const Button buttons[] = {{WmLButtonDown, WmLButtonUp, "Left", InputCapture::LeftButtonCode},
        {WmRButtonDown, WmRButtonUp, "Right", InputCapture::RightButtonCode},
        {WmMButtonDown, WmMButtonUp, "Middle", InputCapture::MiddleButtonCode}};
    for (const Button &button : buttons) {
        if (message == button.down || message == button.up) {
            ui->pageMacro->addMouseEvent(QStringLiteral("mouse"), QLatin1String(button.name), button.code,
                message == button.down ? QStringLiteral("down") : QStringLiteral("up"));
            ui->pageMacro->restartDelayTimer();
        }
    }
    return false;
}

void MainWindow::on_pageMacro_recordStart(const QString &type)
{
    ZELT_TRACE(QStringLiteral("开始录制宏命令"));
    // A key whose release came after the last capture ended is not held any more: its next
    // press is a new key, not a repeat.
    lastKey = -1;
    recordingMode = type;
    inputCapture->start(type);
}

void MainWindow::on_pageMacro_recordStop()
{
    ZELT_TRACE(QStringLiteral("宏命令录制结束"));
    inputCapture->stop();
    recordingMode.clear();
}

void MainWindow::on_pageEdit_recordStart(const QString &type)
{
    ZELT_TRACE(QStringLiteral("开始录制组合键"));
    recordingMode = type;
    inputCapture->start(type);
}

void MainWindow::on_pageEdit_recordStop()
{
    ZELT_TRACE(QStringLiteral("组合键录制结束"));
    inputCapture->stop();
    recordingMode.clear();
}
