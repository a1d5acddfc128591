// Photo import into the session.
#include "ContentStore.h"
#include "ImageImport.h"
#include "StoragePaths.h"

#include "model/SystemLog.h"

#include <QRandomGenerator>

#include <algorithm>
#include <exception>
#include <limits>
#include <random>

// Walking a folder of thousands of photos, or one on a slow share, takes
// longer than a frame: the files are listed on the listing thread, and the
// photos already in the session are left out once the list is back.
void ContentStore::importImages(const QList<QUrl> &urls)
{
    // The size is read now: a later change of the setting leaves this import alone.
    const int maxDimension = int(std::clamp<qint64>(m_settings.displayMaxDimension, 1, std::numeric_limits<int>::max()));
    const QString cacheFolder = m_env.paths.cacheFolder();
    ++m_importListings;
    m_importListing.start([this, urls, list = m_env.listImportFiles, maxDimension, cacheFolder] {
        QList<QUrl> found;
        try {
            found = list ? list(urls) : imageimport::collectImageURLs(urls);
        } catch (const std::exception &e) {
            systemlog::logFailure(QStringLiteral("Listing the photos to import"), QString::fromUtf8(e.what()));
        }
        return DetachableWorkers::Reply { [this, found, maxDimension, cacheFolder] {
                                             --m_importListings;
                                             QSet<QString> existing;
                                             existing.reserve(qsizetype(m_items.size()));
                                             for (const ImageItem &item : m_items)
                                                 existing.insert(item.originalPath);
                                             m_importer.importFiles(found, cacheFolder, maxDimension, existing);
                                         },
            {} };
    });
}

void ContentStore::onImageImported(const ImageItem &item)
{
    // Appended to whatever the session holds now; saved once at the end.
    m_items.push_back(item);
    // Views add the one row instead of rebuilding for every photo.
    emit itemsAppended(int(m_items.size()) - 1, 1);
    setImportProgress(m_importer.importProgress());
}

// The show order over every image is drawn on a thread of its own; the
// import counts as running until it is in place and the session saved.
void ContentStore::onImportFinished()
{
    std::vector<QUuid> order;
    order.reserve(m_items.size());
    for (const ImageItem &item : m_items)
        order.push_back(item.id);
    ++m_importReorders;
    // Marked without a save of its own: the order's arrival saves the
    // session, and a store that goes away first still writes the photos.
    m_unsaved |= SavedFile::library;
    m_importReorder.start([this, order = std::move(order), shuffle = m_env.shuffleOrder, session = m_sessionCount]() mutable {
        if (shuffle)
            shuffle(order);
        else
            std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        return DetachableWorkers::Reply {
            [this, order = std::move(order), session]() mutable { finishImport(std::move(order), session); }, {}
        };
    });
}

void ContentStore::finishImport(std::vector<QUuid> order, quint64 session)
{
    --m_importReorders;
    // A session opened or started meanwhile keeps its own order.
    if (session == m_sessionCount) {
        m_shuffledOrder = std::move(order);
        emit shuffledOrderChanged();
        markChanged(SavedFile::library);
    }
    // Another import may still be listed or appending; the flag follows the last one.
    setIsImporting(m_importer.isImporting() || m_importReorders > 0 || m_importListings > 0);
}
