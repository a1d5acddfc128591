/*
 * Runs photo imports on a pool of workers and hands their items back strictly in the order they
 * were queued. importFiles gives each new path a sequence number and a job, and each worker's
 * reply either calls deliver, which parks the result in m_ready until every earlier one has come,
 * or removes the copies it made when it is not delivered. A single-shot timer, restarted as each
 * result is handed over, lets giveUpAwaited abandon the awaited photo and file an empty result so
 * later ones can flow. m_queuedPaths keeps a pending path from being queued twice.
 */
#include "ImageImporter.h"

#include "ImageImport.h"

#include "model/SystemLog.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <exception>

namespace {

// The copies of a photo whose item is not delivered.
void removeCopies(const std::optional<ImageItem> &item)
{
    if (!item)
        return;
    QFile::remove(item->displayPath);
    QFile::remove(item->thumbnailPath);
}

} // namespace

ImageImporter::ImageImporter(int maxThreads, QObject *parent)
    : ImageImporter(Setup { maxThreads, {}, defaultGiveUpAfter }, parent)
{
}

ImageImporter::ImageImporter(Setup setup, QObject *parent)
    : QObject(parent)
    , m_importPhoto(setup.importPhoto ? std::move(setup.importPhoto) : PhotoImport(imageimport::importImage))
    // Every core the process may use but one, which stays with the interface.
    , m_workers(this, setup.maxThreads > 0 ? setup.maxThreads : std::max(1, QThread::idealThreadCount() - 1), readsEndWithin)
{
    m_giveUpTimer.setSingleShot(true);
    m_giveUpTimer.setInterval(setup.giveUpAfter);
    connect(&m_giveUpTimer, &QTimer::timeout, this, &ImageImporter::giveUpAwaited);
}

ImageImporter::~ImageImporter() = default;

qint64 ImageImporter::importImages(
    const QList<QUrl> &urls, const QString &cacheFolder, int displayMaxDimension, const QSet<QString> &existingOriginalPaths)
{
    return importFiles(imageimport::collectImageURLs(urls), cacheFolder, displayMaxDimension, existingOriginalPaths);
}

qint64 ImageImporter::importFiles(
    const QList<QUrl> &found, const QString &cacheFolder, int displayMaxDimension, const QSet<QString> &existingOriginalPaths)
{
    QList<QUrl> fresh;
    for (const QUrl &url : found) {
        const QString path = url.toLocalFile();
        // A path already in the library or still pending is skipped, so dropping the same folder
        // twice while importing queues nothing new.
        if (!existingOriginalPaths.contains(path) && !m_queuedPaths.contains(path))
            fresh.append(url);
    }
    if (fresh.isEmpty())
        return 0;

    // A batch added during an import joins it: the counts keep growing instead of restarting, e.g.
    // 3 handled of 4, then 4 more queued, gives a progress of 3/8 = 0.375.
    if (!isImporting()) {
        m_total = 0;
        m_handled = 0;
        m_giveUpTimer.start();
    }
    m_total += fresh.size();
    m_progress = double(m_handled) / double(m_total);

    for (qsizetype i = 0; i < fresh.size(); ++i) {
        const QUrl url = fresh.at(i);
        const qint64 sequence = m_nextSequence++;
        Job job;
        job.path = url.toLocalFile();
        job.lastOfImport = i == fresh.size() - 1;
        // The photo function and arguments are captured by value, so the worker never reads these
        // members while it runs.
        job.work = m_workers.start([this, importPhoto = m_importPhoto, url, sequence, cacheFolder, displayMaxDimension] {
            std::optional<ImageItem> item;
            try {
                item = importPhoto(url, displayMaxDimension, cacheFolder);
            } catch (const std::exception &e) { // no memory for this photo: skipped like a broken file
                systemlog::logFailure(
                    QStringLiteral("Image import of \"%1\"").arg(url.toLocalFile()), QString::fromUtf8(e.what()));
            }
            return DetachableWorkers::Reply { [this, sequence, item] { deliver(sequence, item); },
                [item] { removeCopies(item); } };
        });
        m_queuedPaths.insert(job.path);
        m_jobs.insert(sequence, job);
    }
    emit importStarted();
    return fresh.size();
}

void ImageImporter::deliver(qint64 sequence, std::optional<ImageItem> item)
{
    // Given up just before its result came.
    if (!m_jobs.contains(sequence) || m_ready.contains(sequence)) {
        removeCopies(item);
        return;
    }
    m_ready.insert(sequence, std::move(item));
    deliverReady();
}

void ImageImporter::deliverReady()
{
    // Hand results over strictly in queue order.
    while (!m_ready.isEmpty() && m_ready.firstKey() == m_nextDelivery) {
        const std::optional<ImageItem> next = m_ready.take(m_nextDelivery);
        const Job job = m_jobs.take(m_nextDelivery);
        m_queuedPaths.remove(job.path);
        ++m_nextDelivery;
        ++m_handled;
        // The next photo gets its own time from here.
        if (isImporting())
            m_giveUpTimer.start();
        else
            m_giveUpTimer.stop();
        // A failed photo still counts as handled but sends no item.
        if (next) {
            m_progress = double(m_handled) / double(m_total);
            emit imageImported(*next);
        }
        if (job.lastOfImport)
            emit importFinished();
    }
}

void ImageImporter::giveUpAwaited()
{
    const auto awaited = m_jobs.constFind(m_nextDelivery);
    // The timer can fire with nothing awaited or with its result already in; nothing is given up
    // then.
    if (awaited == m_jobs.cend() || m_ready.contains(m_nextDelivery))
        return;
    systemlog::logFailure(QStringLiteral("Image import of \"%1\"").arg(awaited->path),
        QStringLiteral("no answer after %1 seconds; left behind").arg(m_giveUpTimer.interval() / 1000.0));
    m_workers.letGo(awaited->work);
    // Once this empty result is taken, the job is gone from m_jobs, so a late reply from the
    // let-go worker only removes its copies.
    m_ready.insert(m_nextDelivery, std::nullopt);
    deliverReady();
}
