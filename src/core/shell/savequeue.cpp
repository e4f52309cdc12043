#include "savequeue.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Job {
    SaveQueue::Write write;
    QPointer<QObject> context;
    SaveQueue::Done done;
};

struct Outcome {
    QPointer<QObject> context;
    SaveQueue::Done done;
    bool written = false;
};

} // namespace

struct SaveQueue::Private {
    std::mutex mutex;
    std::condition_variable wake;     // the writer: work or stop
    std::condition_variable progress; // waiters: a save ended
    QHash<QString, Job> pending;
    QStringList order;                // paths in the order their first pending save came
    QString writing;                  // the path on the writer thread now
    QList<Outcome> outcomes;          // ended saves not yet told to their context
    bool stop = false;
    bool appGone = false;             // outcomes can no longer be posted to the event loop
    std::thread::id writerId;
    std::thread writer;
};

SaveQueue &SaveQueue::instance()
{
    static SaveQueue queue;
    return queue;
}

namespace {

// Runs while the application object is destroyed: saves still queued are written before the
// process goes on to end, and nothing is posted to the event loop that is going away.
void applicationEnds()
{
    SaveQueue::instance().waitForApplicationEnd();
}

} // namespace

void SaveQueue::waitForApplicationEnd()
{
    std::unique_lock<std::mutex> lock(d->mutex);
    d->progress.wait(lock, [this] { return d->order.isEmpty() && d->writing.isEmpty(); });
    d->appGone = true;
}

SaveQueue::SaveQueue() : d(new Private)
{
    d->writer = std::thread([this] { run(); });
    d->writerId = d->writer.get_id();
    qAddPostRoutine(applicationEnds);
}

SaveQueue::~SaveQueue()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stop = true;
    }
    d->wake.notify_all();
    d->writer.join(); // the writer empties the queue before it stops
    delete d;
}

void SaveQueue::submit(const QString &path, Write write, QObject *context, Done done)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->pending.contains(path))
            d->order.append(path);
        d->pending.insert(path, Job{std::move(write), context, std::move(done)});
    }
    d->wake.notify_one();
}

void SaveQueue::run()
{
#ifdef Q_OS_LINUX
    // Serialising a large project takes tens of milliseconds of processor time; on a busy
    // machine the window's thread goes first, the disk only needs the value within 200 ms.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock<std::mutex> lock(d->mutex);
    for (;;) {
        d->wake.wait(lock, [this] { return d->stop || !d->order.isEmpty(); });
        if (d->order.isEmpty())
            return; // stopping, nothing left
        const QString path = d->order.takeFirst();
        Job job = d->pending.take(path);
        d->writing = path;
        lock.unlock();
        const bool written = job.write && job.write();
        job.write = nullptr; // the snapshot is released here, not on the GUI thread later
        lock.lock();
        d->writing.clear();
        d->outcomes.append(Outcome{job.context, std::move(job.done), written});
        d->progress.notify_all();
        QCoreApplication *app = QCoreApplication::instance();
        if (app && !d->appGone)
            QMetaObject::invokeMethod(app, [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void SaveQueue::deliver()
{
    QList<Outcome> mine;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        const QThread *here = QThread::currentThread();
        for (int i = 0; i < d->outcomes.size();) {
            const Outcome &outcome = d->outcomes.at(i);
            if (!outcome.context || outcome.context->thread() == here)
                mine.append(d->outcomes.takeAt(i));
            else
                ++i;
        }
    }
    for (const Outcome &outcome : mine) {
        if (outcome.context && outcome.done)
            outcome.done(outcome.written);
    }
}

void SaveQueue::flush()
{
    if (std::this_thread::get_id() == d->writerId)
        return;
    {
        std::unique_lock<std::mutex> lock(d->mutex);
        d->progress.wait(lock, [this] { return d->order.isEmpty() && d->writing.isEmpty(); });
    }
    deliver();
}

void SaveQueue::waitFor(const QString &path)
{
    if (std::this_thread::get_id() == d->writerId)
        return;
    std::unique_lock<std::mutex> lock(d->mutex);
    d->progress.wait(lock, [&] { return !d->pending.contains(path) && d->writing != path; });
}
