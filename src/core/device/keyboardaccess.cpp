/*
 * Serialises keyboard jobs that run as QThreads. enqueue sorts each new thread into m_waiting by
 * kind, and startNext starts the head of that list when nothing runs. The running thread's queued
 * finished() reaches jobFinished, which schedules the thread for deletion and starts the next job.
 * Search results are kept in m_devices for later callers.
 */
#include "keyboardaccess.h"

#include "datathread.h"
#include "previewthread.h"
#include "searchthread.h"

#include <QCoreApplication>

#include <algorithm>

KeyboardAccess *KeyboardAccess::instance()
{
    // The QPointer goes null once the application object deletes its child, so a later call builds
    // a new instance instead of returning a dangling pointer.
    static QPointer<KeyboardAccess> access;
    if (!access)
        access = new KeyboardAccess(QCoreApplication::instance());
    return access;
}

KeyboardAccess::KeyboardAccess(QObject *parent) : QObject(parent)
{
    // Registered so a QList<DeviceItem> can travel through queued connections from the search
    // thread.
    qRegisterMetaType<QList<DeviceItem>>("QList<DeviceItem>");
}

KeyboardAccess::~KeyboardAccess()
{
    // Waiting threads were never started, so they can be deleted without waiting.
    for (const Job &job : qAsConst(m_waiting))
        delete job.thread;
    m_waiting.clear();
    if (m_running) {
        // A preview checks for interruption between slices, so it stops after its current slice;
        // wait then blocks until the thread has ended.
        m_running->requestInterruption();
        m_running->wait();
        delete m_running.data();
    }
}

bool KeyboardAccess::isBusy() const
{
    return m_running || !m_waiting.isEmpty();
}

bool KeyboardAccess::isSearchPending() const
{
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(), [](const Job &job) { return job.kind == Kind::Search; });
}

void KeyboardAccess::search()
{
    // A search already waiting will report the current devices, so a second one would only repeat
    // it.
    if (isSearchPending())
        return;
    auto *thread = new SearchThread;
    connect(thread, &SearchThread::found, this, [this](const QList<DeviceItem> &devices) {
        m_devices = devices;
        m_searched = true;
        emit devicesFound(devices);
    });
    connect(thread, &QThread::started, this, &KeyboardAccess::searchStarted);
    enqueue(Kind::Search, thread);
}

void KeyboardAccess::download(DataThread *thread)
{
    // The preview ends at its next slice check; its finished() then starts the download, which
    // ranks first in the queue.
    if (m_running && m_runningKind == Kind::Preview)
        m_running->requestInterruption();
    // A keyboard that did not answer may have gone: the window's list follows.
    connect(thread, &DataThread::deviceMissing, this, &KeyboardAccess::search);
    enqueue(Kind::Download, thread);
}

void KeyboardAccess::preview(PreviewThread *thread)
{
    connect(thread, &PreviewThread::deviceMissing, this, &KeyboardAccess::search);
    enqueue(Kind::Preview, thread);
}

void KeyboardAccess::enqueue(Kind kind, QThread *thread)
{
    // With no parent, KeyboardAccess is the thread's only owner: jobFinished or the destructor
    // deletes it, not a former parent.
    thread->setParent(nullptr);
    // Downloads before previews before searches; first come first within a kind.
    const auto rank = [](Kind k) { return k == Kind::Download ? 0 : k == Kind::Preview ? 1 : 2; };
    // Inserting before the first job of a lower rank keeps arrival order within a kind. With
    // [Download, Search] waiting, a new Preview lands between them.
    auto at = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Job &job) { return rank(job.kind) > rank(kind); });
    m_waiting.insert(at, Job {kind, thread});
    // Queued: the finished() of the job that ends is what starts the next, never a nested call.
    connect(thread, &QThread::finished, this, &KeyboardAccess::jobFinished, Qt::QueuedConnection);
    if (!m_running)
        startNext();
}

void KeyboardAccess::startNext()
{
    if (m_running || m_waiting.isEmpty())
        return;
    const Job job = m_waiting.takeFirst();
    m_running = job.thread;
    m_runningKind = job.kind;
    job.thread->start();
}

void KeyboardAccess::jobFinished()
{
    QThread *thread = qobject_cast<QThread *>(sender());
    // A finished() from a thread that is not the running one is ignored, so it cannot start a
    // second job.
    if (!thread || thread != m_running)
        return;
    // m_running is cleared before startNext; otherwise startNext would see a job running and do
    // nothing.
    m_running = nullptr;
    // Signals the thread emitted are already delivered: they were queued before finished().
    thread->deleteLater();
    startNext();
}
