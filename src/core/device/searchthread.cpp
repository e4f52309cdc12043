/*
 * Runs DeviceDiscovery::searchDevice once on a worker thread and emits the result through found().
 */
#include "searchthread.h"

#include "devicediscovery.h"

SearchThread::SearchThread(QObject *parent) : QThread(parent)
{
    qRegisterMetaType<QList<DeviceItem>>("QList<DeviceItem>");
}

SearchThread::~SearchThread()
{
    wait();
}

void SearchThread::run()
{
    emit found(DeviceDiscovery::searchDevice());
}
