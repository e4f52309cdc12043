#pragma once

#include "deviceitem.h"

#include <QList>
#include <QObject>
#include <QPointer>

class DataThread;
class PreviewThread;
class QThread;

// The keyboard is one resource: this object hands it to one job at a time. Searches, downloads
// and previews are worker threads that open the configuration interface themselves and close it
// before they end; they start here strictly one after the other, so only one handle is ever open
// and no reply meant for one job reaches another. The GUI thread only queues and is told by
// queued signals: it never waits for the keyboard.
//
// Order: a download goes before everything that waits and ends a running preview first (the
// preview stops after its current slice); a preview goes before waiting searches; searches asked
// for while one waits fold into it.
class KeyboardAccess : public QObject
{
    Q_OBJECT

public:
    // The one of this process, made on first use; it lives as long as the application object.
    static KeyboardAccess *instance();

    explicit KeyboardAccess(QObject *parent = nullptr);
    // Waits for the running job (a running preview is asked to stop first); waiting jobs are
    // dropped without running.
    ~KeyboardAccess() override;

    // Asks for a search; devicesFound() follows once it has run.
    void search();
    // Takes the thread (set up with setDeviceName) and starts it when the keyboard is free; the
    // thread is deleted once it has finished. Connect to its signals before handing it over.
    void download(DataThread *thread);
    void preview(PreviewThread *thread);

    // What the last search found.
    QList<DeviceItem> devices() const { return m_devices; }
    bool hasSearched() const { return m_searched; }
    // Whether a job runs or waits.
    bool isBusy() const;
    bool isSearchPending() const;

signals:
    void devicesFound(const QList<DeviceItem> &devices);
    // A search has begun on the worker.
    void searchStarted();

private:
    enum class Kind { Search, Download, Preview };
    struct Job
    {
        Kind kind;
        QThread *thread;
    };

    void enqueue(Kind kind, QThread *thread);
    void startNext();
    void jobFinished();

    QList<Job> m_waiting;
    QPointer<QThread> m_running;
    Kind m_runningKind = Kind::Search;
    QList<DeviceItem> m_devices;
    bool m_searched = false;
};
