#pragma once

#include "model/ImageItem.h"
#include "platform/DetachableWorkers.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// Runs photo imports in the background and hands each new item back on the
// thread that owns the importer (the main thread), in file order.
//
// Files are processed on threads of the importer's own, at most
// maxThreadCount() at a time, but items are delivered, and the progress
// advances, strictly in the order of the collected files. A photo whose read
// does not return (a file on a network share that stopped answering) holds
// back the ones after it for giveUpAfter at most: it is then given up as a
// failed file, logged, and its read left to end by itself, its result
// dropped. A second
// import started while one runs is queued behind it (its files come after the
// running import's) and leaves out the files the running import still has to
// handle; isImporting() stays true until the last queued file is handled.
// Going away drops the files not started and waits for the ones under way
// for readsEndWithin at most (see platform/DetachableWorkers.h); the copies
// of a photo finished once the importer is going are removed again.
class ImageImporter : public QObject
{
    Q_OBJECT

public:
    // Makes one photo's display copy and thumbnail; importImage (ImageImport.h).
    using PhotoImport = std::function<std::optional<ImageItem>(const QUrl &source, int maxDimension, const QString &cacheFolder)>;
    static constexpr std::chrono::milliseconds defaultGiveUpAfter { 60000 };
    static constexpr std::chrono::milliseconds readsEndWithin { 3000 };

    struct Setup
    {
        // 0: one thread per core the process may use, less one for the
        // interface (at least one).
        int maxThreads = 0;
        // Empty: importImage.
        PhotoImport importPhoto;
        // How long the photo awaited next may keep the ones after it back,
        // counted from when the one before it was delivered.
        std::chrono::milliseconds giveUpAfter = defaultGiveUpAfter;
    };

    explicit ImageImporter(int maxThreads = 0, QObject *parent = nullptr);
    explicit ImageImporter(Setup setup, QObject *parent = nullptr);
    ~ImageImporter() override;

    // Collects the JPEGs of `urls`, drops those whose path is in
    // `existingOriginalPaths` (the session's images) or queued by a running
    // import, and starts importing the rest into `cacheFolder` with display
    // copies of `displayMaxDimension`. Returns the number of files queued;
    // 0 means nothing changed and no signal is emitted. Main thread only.
    qint64 importImages(
        const QList<QUrl> &urls, const QString &cacheFolder, int displayMaxDimension, const QSet<QString> &existingOriginalPaths);
    // The same for files already collected (collectImageURLs, ImageImport.h),
    // in their order: what a caller that lists the files on another thread
    // hands over.
    qint64 importFiles(const QList<QUrl> &files, const QString &cacheFolder, int displayMaxDimension,
        const QSet<QString> &existingOriginalPaths);

    // Photos decoded at the same time.
    int maxThreadCount() const { return m_workers.maxThreads(); }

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
        quint64 work = 0; // its job among m_workers
    };

    void deliver(qint64 sequence, std::optional<ImageItem> item);
    // Hands the results over in queue order, as far as they are there.
    void deliverReady();
    // The photo awaited next has kept the others back long enough.
    void giveUpAwaited();

    const PhotoImport m_importPhoto;
    QTimer m_giveUpTimer; // runs while a photo is awaited

    qint64 m_nextSequence = 0; // sequence number of the next queued file
    qint64 m_nextDelivery = 0; // sequence number awaited next on this thread
    QMap<qint64, std::optional<ImageItem>> m_ready; // finished out of order
    QMap<qint64, Job> m_jobs; // queued, not yet delivered
    QSet<QString> m_queuedPaths; // original paths of m_jobs
    qint64 m_total = 0;
    qint64 m_handled = 0;
    double m_progress = 0.0;
    // Last, so that it goes first.
    DetachableWorkers m_workers;
};
