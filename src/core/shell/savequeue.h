#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Writes the user's files on a thread of their own, so that an edit never waits for the disk.
// A save hands over a snapshot (a closure holding the value, which is serialised and written
// atomically on the writer thread); saves of one file keep their order, and a save that has
// not started yet is replaced by a newer one of the same file, so the disk only ever moves
// forward to the latest value. The outcome comes back on the thread of `context` through its
// event loop, or at once from flush().
//
//     SaveQueue::instance().submit(path, [project] { return XmlStore::writeProject(project); },
//                                  this, [this](bool written) { ... });
class SaveQueue
{
public:
    using Write = std::function<bool()>;
    using Done = std::function<void(bool written)>;

    static SaveQueue &instance();

    void submit(const QString &path, Write write, QObject *context, Done done);
    // Waits until every save handed over so far is on disk (or has failed) and delivers the
    // outcomes that are still on their way to this thread.
    void flush();
    // Waits while path has a save pending or being written; readers call it, so that a file is
    // never read back older than the value this process last saved.
    void waitFor(const QString &path);

    // Called as the application object goes: waits for the queue and stops posting outcomes.
    void waitForApplicationEnd();

    SaveQueue(const SaveQueue &) = delete;
    SaveQueue &operator=(const SaveQueue &) = delete;
    ~SaveQueue();

private:
    SaveQueue();
    void run();
    void deliver();

    struct Private;
    Private *d;
};
