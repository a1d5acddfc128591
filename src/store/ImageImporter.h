#pragma once

#include "model/ImageItem.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QMutex>
#include <QWaitCondition>
#include <QUrl>

#include <deque>
#include <optional>

// Runs photo imports in the background and hands each new item back on the
// thread that owns the importer (the main thread), in file order.
//
// Files are processed by worker loops on the application's global thread
// pool (there Qt keeps each photo's smooth scale on its own thread instead of
// spreading it over the pool), at most maxThreadCount() at a time, but items
// are delivered, and the progress advances, strictly in the order of the
// collected files. A second
// import started while one runs is queued behind it (its files come after the
// running import's) and leaves out the files the running import still has to
// handle; isImporting() stays true until the last queued file is handled.
class ImageImporter : public QObject
{
    Q_OBJECT

public:
    // maxThreads 0: one thread per core the process may use, less one for the
    // interface (at least one).
    explicit ImageImporter(int maxThreads = 0, QObject *parent = nullptr);
    ~ImageImporter() override;

    // Collects the JPEGs of `urls`, drops those whose path is in
    // `existingOriginalPaths` (the session's images) or queued by a running
    // import, and starts importing the rest into `cacheFolder` with display
    // copies of `displayMaxDimension`. Returns the number of files queued;
    // 0 means nothing changed and no signal is emitted. Main thread only.
    qint64 importImages(const QList<QUrl> &urls, const QString &cacheFolder, int displayMaxDimension,
                        const QSet<QString> &existingOriginalPaths);

    // Photos decoded at the same time.
    int maxThreadCount() const { return m_maxThreads; }

    // True from the first queued file until the last one has been handled.
    bool isImporting() const { return !m_jobs.isEmpty(); }
    // Files queued since isImporting() last became true (all overlapping imports).
    qint64 importTotal() const { return m_total; }
    // Share of importTotal() handled, set when an import starts and after each
    // new item (a failed file moves it with the next success).
    double importProgress() const { return m_progress; }

signals:
    // Emitted from importImages() once the three values above are set afresh.
    void importStarted();
    // One new photo, to append to the session; importProgress() is updated.
    void imageImported(const ImageItem &item);
    // One import call has handled its last file; isImporting() tells whether
    // another one is still running.
    void importFinished();

private:
    struct Job
    {
        QString path;
        bool lastOfImport = false;
    };

    struct Task
    {
        QUrl url;
        qint64 sequence = 0;
        QString cacheFolder;
        int displayMaxDimension = 0;
    };

    void deliver(qint64 sequence, std::optional<ImageItem> item);
    // One worker: takes tasks until none is left or the importer goes away.
    void workLoop();

    int m_maxThreads = 1;
    // Shared with the workers.
    QMutex m_mutex;
    QWaitCondition m_workersDone;
    std::deque<Task> m_tasks;
    int m_workers = 0;
    bool m_cancelled = false;

    qint64 m_nextSequence = 0;    // sequence number of the next queued file
    qint64 m_nextDelivery = 0;    // sequence number awaited next on this thread
    QMap<qint64, std::optional<ImageItem>> m_ready; // finished out of order
    QMap<qint64, Job> m_jobs;     // queued, not yet delivered
    QSet<QString> m_queuedPaths;  // original paths of m_jobs
    qint64 m_total = 0;
    qint64 m_handled = 0;
    double m_progress = 0.0;
};
