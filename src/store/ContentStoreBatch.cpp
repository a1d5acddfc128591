// Changes to many images of the session with one save: a key press in Choose
// acts on the whole selection, and a save per photo would write the library
// once for each of them.
#include "ContentStore.h"

#include <QHash>

#include <algorithm>

namespace {

// The row of the first image of each id, in the order of the ids; unknown ids
// skipped.
std::vector<std::size_t> rowsOf(const std::vector<ImageItem> &items, const QList<QUuid> &ids)
{
    std::vector<std::size_t> out;
    out.reserve(ids.size());
    // A key press on one photo, or a few: a walk costs less than a table.
    if (ids.size() <= 4) {
        for (const QUuid &id : ids) {
            const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem &item) { return item.id == id; });
            if (it != items.end())
                out.push_back(std::size_t(it - items.begin()));
        }
        return out;
    }
    QHash<QUuid, std::size_t> byID;
    byID.reserve(qsizetype(items.size()));
    for (std::size_t row = items.size(); row-- > 0;)
        byID.insert(items[row].id, row);
    for (const QUuid &id : ids) {
        if (const auto it = byID.constFind(id); it != byID.constEnd())
            out.push_back(*it);
    }
    return out;
}

} // namespace

// Views redraw the rows that changed instead of taking the whole list again.
void ContentStore::announceUpdatedRows(std::vector<std::size_t> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<int> announced;
    announced.reserve(qsizetype(rows.size()));
    for (const std::size_t row : rows)
        announced.append(int(row));
    emit itemsUpdated(announced);
}

void ContentStore::setDecisions(Decision decision, const QList<QUuid> &imageIDs)
{
    const std::vector<std::size_t> rows = rowsOf(m_items, imageIDs);
    if (rows.empty())
        return;
    for (const std::size_t row : rows)
        m_items[row].decision = decision;
    announceUpdatedRows(rows);
    if (!m_bucketingStarted) {
        m_bucketingStarted = true;
        m_lastAutosave = now();
        startAutosaveTimer();
    }
    markChanged(SavedFile::library);
}

void ContentStore::toggleFavorites(const QList<QUuid> &imageIDs)
{
    const std::vector<std::size_t> rows = rowsOf(m_items, imageIDs);
    if (rows.empty())
        return;
    for (const std::size_t row : rows)
        m_items[row].isFavorite = !m_items[row].isFavorite;
    announceUpdatedRows(rows);
    markChanged(SavedFile::library);
}

void ContentStore::toggleTags(const QUuid &tagID, const QList<QUuid> &imageIDs)
{
    const std::vector<std::size_t> rows = rowsOf(m_items, imageIDs);
    if (rows.empty())
        return;
    for (const std::size_t row : rows) {
        std::vector<QUuid> &tags = m_items[row].tagIDs;
        if (const auto it = std::find(tags.begin(), tags.end(), tagID); it != tags.end())
            tags.erase(it);
        else
            tags.push_back(tagID);
    }
    announceUpdatedRows(rows);
    markChanged(SavedFile::library);
}
