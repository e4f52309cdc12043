#include "startupreport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <ctime>

namespace StartupReport {

namespace {

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *window, const QString &path) : QObject(window), m_path(path) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After the paint has been handed to the window system.
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return false;
    }

private:
    void report()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 ns = qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
        // The processor time of the whole process so far: on a loaded machine it tells the
        // program's own work apart from the time it waited for a processor.
        timespec cpu {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        const qint64 cpuNs = qint64(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec;
        QFile out(m_path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QByteArray::number(ns) + ' ' + QByteArray::number(residentKilobytes()) + ' '
                + QByteArray::number(cpuNs) + '\n');
        out.close();
        if (qEnvironmentVariableIntValue("ZELT_STARTUP_EXIT") == 1)
            QCoreApplication::exit(0);
    }

    QString m_path;
    bool m_done = false;
};

} // namespace

void watch(QWidget *window)
{
    const QString path = qEnvironmentVariable("ZELT_STARTUP_REPORT");
    if (path.isEmpty())
        return;
    window->installEventFilter(new FirstPaint(window, path));
}

} // namespace StartupReport
