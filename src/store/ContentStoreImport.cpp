// Photo import into the session.
#include "ContentStore.h"

#include "StoragePaths.h"

#include <algorithm>
#include <limits>

void ContentStore::importImages(const QList<QUrl> &urls)
{
    QSet<QString> existing;
    for (const ImageItem &item : m_items)
        existing.insert(item.originalPath);
    // The size is read now: a later change of the setting leaves this import alone.
    const int maxDimension = int(std::clamp<qint64>(m_settings.displayMaxDimension, 1, std::numeric_limits<int>::max()));
    m_importer.importImages(urls, m_env.paths.cacheFolder(), maxDimension, existing);
}

void ContentStore::onImageImported(const ImageItem &item)
{
    // Appended to whatever the session holds now; saved once at the end.
    m_items.push_back(item);
    // Views add the one row instead of rebuilding for every photo.
    emit itemsAppended(int(m_items.size()) - 1, 1);
    setImportProgress(m_importer.importProgress());
}

void ContentStore::onImportFinished()
{
    // Another import may still be appending; the flag follows the last one.
    setIsImporting(m_importer.isImporting());
    // Saves the session with the new order and every image appended.
    reshuffle();
}
