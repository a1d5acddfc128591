#include "ImageImporter.h"

#include "ImageImport.h"

#include <QThread>

#include <algorithm>

ImageImporter::ImageImporter(int maxThreads, QObject *parent)
    : QObject(parent)
{
    // Every core the process may use but one, which stays with the interface.
    m_pool.setMaxThreadCount(maxThreads > 0 ? maxThreads : std::max(1, QThread::idealThreadCount() - 1));
}

ImageImporter::~ImageImporter()
{
    m_pool.clear();
    m_pool.waitForDone();
}

qint64 ImageImporter::importImages(const QList<QUrl> &urls, const QString &cacheFolder, int displayMaxDimension,
                                   const QSet<QString> &existingOriginalPaths)
{
    const QList<QUrl> found = collectImageURLs(urls);
    QList<QUrl> fresh;
    for (const QUrl &url : found) {
        const QString path = url.toLocalFile();
        if (!existingOriginalPaths.contains(path) && !m_queuedPaths.contains(path))
            fresh.append(url);
    }
    if (fresh.isEmpty())
        return 0;

    if (!isImporting()) {
        m_total = 0;
        m_handled = 0;
    }
    m_total += fresh.size();
    m_progress = double(m_handled) / double(m_total);

    for (qsizetype i = 0; i < fresh.size(); ++i) {
        const QUrl url = fresh.at(i);
        const qint64 sequence = m_nextSequence++;
        Job job;
        job.path = url.toLocalFile();
        job.lastOfImport = i == fresh.size() - 1;
        m_queuedPaths.insert(job.path);
        m_jobs.insert(sequence, job);
        m_pool.start([this, url, sequence, cacheFolder, displayMaxDimension] {
            std::optional<ImageItem> item = importImage(url, displayMaxDimension, cacheFolder);
            QMetaObject::invokeMethod(
                this, [this, sequence, item = std::move(item)] { deliver(sequence, item); },
                Qt::QueuedConnection);
        });
    }
    emit importStarted();
    return fresh.size();
}

void ImageImporter::deliver(qint64 sequence, std::optional<ImageItem> item)
{
    m_ready.insert(sequence, std::move(item));
    // Hand results over strictly in queue order.
    while (!m_ready.isEmpty() && m_ready.firstKey() == m_nextDelivery) {
        const std::optional<ImageItem> next = m_ready.take(m_nextDelivery);
        const Job job = m_jobs.take(m_nextDelivery);
        m_queuedPaths.remove(job.path);
        ++m_nextDelivery;
        ++m_handled;
        if (next) {
            m_progress = double(m_handled) / double(m_total);
            emit imageImported(*next);
        }
        if (job.lastOfImport)
            emit importFinished();
    }
}
