// The keyboard link of the main window: searches are asked of KeyboardAccess and their results
// arrive by signal, so the window never waits for a keyboard; the status area names the keyboard
// that is connected, or none, and follows plug and unplug.
#include "device/keyboardaccess.h"
#include "mainwindow.h"
#include "shell/trace.h"
#include "ui_mainwindow.h"

#include <QLabel>
#include <QStatusBar>

void MainWindow::initDeviceLink()
{
    connectionLabel = new QLabel(this);
    connectionLabel->setObjectName(QStringLiteral("connectionLabel"));
    // Model names come from the keyboard: shown as they are, never as markup.
    connectionLabel->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(connectionLabel);
    KeyboardAccess *access = KeyboardAccess::instance();
    connect(access, &KeyboardAccess::devicesFound, this, &MainWindow::showDevices);
    connect(ui->pageEdit, &PageEdit::deviceMessage, this,
        [this](const QString &message) { statusBar()->showMessage(message); });
    if (access->hasSearched())
        showDevices(access->devices());
    showConnection();
}

void MainWindow::searchDevice()
{
    ZELT_TRACE(QStringLiteral("searchDevice()"));
    KeyboardAccess::instance()->search();
}

void MainWindow::refreshDevices()
{
    searchDevice();
}

void MainWindow::showDevices(const QList<DeviceItem> &devices)
{
    deviceList = devices;
    ui->pageWelcome->setDeviceList(deviceList);
    ui->pageEdit->setDeviceList(deviceList);
    showConnection();
}

void MainWindow::showConnection()
{
    if (!connectionLabel)
        return;
    if (deviceList.isEmpty() && !KeyboardAccess::instance()->hasSearched()) {
        connectionLabel->setText(text(QStringLiteral("keyboardSearching")));
        return;
    }
    QStringList names;
    for (const DeviceItem &item : qAsConst(deviceList))
        names.append(item.name());
    connectionLabel->setText(names.isEmpty() ? text(QStringLiteral("keyboardNone"))
                                             : text(QStringLiteral("keyboardConnected")).arg(names.join(QStringLiteral(" / "))));
}
