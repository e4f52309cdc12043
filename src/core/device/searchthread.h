#pragma once

#include "deviceitem.h"

#include <QList>
#include <QThread>

// One search for attached keyboards (DeviceDiscovery::searchDevice) on its own thread, so that a
// silent interface costs the window nothing; what it finds arrives by the found() signal.
class SearchThread : public QThread
{
    Q_OBJECT

public:
    explicit SearchThread(QObject *parent = nullptr);
    ~SearchThread() override;

signals:
    void found(const QList<DeviceItem> &devices);

protected:
    void run() override;
};
