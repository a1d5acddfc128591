#include "ImageImporter.h"

#include "ImageImport.h"
#include "model/SystemLog.h"

#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <exception>

ImageImporter::ImageImporter(int maxThreads, QObject *parent)
    : QObject(parent)
    // Every core the process may use but one, which stays with the interface.
    , m_maxThreads(maxThreads > 0 ? maxThreads : std::max(1, QThread::idealThreadCount() - 1))
{
}

ImageImporter::~ImageImporter()
{
    // Files not started are dropped; the ones being imported are finished,
    // since their workers still hand results to this object.
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    m_tasks.clear();
    while (m_workers > 0)
        m_workersDone.wait(&m_mutex);
}

void ImageImporter::workLoop()
{
    for (;;) {
        Task task;
        {
            const QMutexLocker lock(&m_mutex);
            if (m_cancelled || m_tasks.empty()) {
                --m_workers;
                m_workersDone.wakeAll();
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        std::optional<ImageItem> item;
        try {
            item = importImage(task.url, task.displayMaxDimension, task.cacheFolder);
        } catch (const std::exception &e) { // no memory for this photo: skipped like a broken file
            logFailure(QStringLiteral("Image import of \"%1\"").arg(task.url.toLocalFile()), QString::fromUtf8(e.what()));
        }
        QMetaObject::invokeMethod(
            this, [this, sequence = task.sequence, item = std::move(item)] { deliver(sequence, item); },
            Qt::QueuedConnection);
    }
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

    int newWorkers = 0;
    {
        const QMutexLocker lock(&m_mutex);
        for (qsizetype i = 0; i < fresh.size(); ++i) {
            const QUrl url = fresh.at(i);
            const qint64 sequence = m_nextSequence++;
            Job job;
            job.path = url.toLocalFile();
            job.lastOfImport = i == fresh.size() - 1;
            m_queuedPaths.insert(job.path);
            m_jobs.insert(sequence, job);
            m_tasks.push_back({url, sequence, cacheFolder, displayMaxDimension});
        }
        newWorkers = std::min<qsizetype>(m_maxThreads - m_workers, qsizetype(m_tasks.size()));
        m_workers += newWorkers;
    }
    for (int i = 0; i < newWorkers; ++i)
        QThreadPool::globalInstance()->start([this] { workLoop(); });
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
