/*
 * Sleeps 10 ms on its own thread, then emits thisResize once.
 */
#include "resizetreed.h"

ResizeTreed::ResizeTreed(QObject *parent) : QThread(parent) { }

void ResizeTreed::run()
{
    msleep(10);
    emit thisResize();
}
