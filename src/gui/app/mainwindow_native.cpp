// Device notices and the input captured while recording. The platform layer delivers both
// (device-interface notifications or a udev monitor; low-level hooks or a keyboard grab); the
// main window routes them to the pages as one set of handlers.
#include "devicewatcher.h"
#include "inputcapture.h"
#include "keys/keytable.h"
#include "mainwindow.h"
#include "shell/trace.h"
#include "ui_mainwindow.h"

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
    connect(inputCapture, &InputCapture::keyDown, this, &MainWindow::keyPressed);
    connect(inputCapture, &InputCapture::keyUp, this, &MainWindow::keyReleased);
    connect(inputCapture, &InputCapture::mouseButtonDown, this, &MainWindow::mouseButtonPressed);
    connect(inputCapture, &InputCapture::mouseButtonUp, this, &MainWindow::mouseButtonReleased);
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

bool MainWindow::keyPressed(int vkCode)
{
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
    return false;
}

void MainWindow::keyReleased(int vkCode)
{
    if (recordingMode == QLatin1String("macro")) {
        ui->pageMacro->addKeyEvent(QStringLiteral("key"), KeyTable::keyByVk(vkCode), QStringLiteral("up"));
        ui->pageMacro->restartDelayTimer();
    } else if (recordingMode == QLatin1String("editComb")) {
        ui->pageEdit->typedKeyUp();
    }
    lastKey = -1;
}

void MainWindow::mouseButtonPressed(int code)
{
    recordMouseButton(code, QStringLiteral("down"));
}

void MainWindow::mouseButtonReleased(int code)
{
    recordMouseButton(code, QStringLiteral("up"));
}

void MainWindow::recordMouseButton(int code, const QString &direction)
{
    if (recordingMode != QLatin1String("macro"))
        return;
    const QString name = InputCapture::mouseButtonName(code);
    if (name.isEmpty())
        return;
    ui->pageMacro->addMouseEvent(QStringLiteral("mouse"), name, code, direction);
    ui->pageMacro->restartDelayTimer();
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
