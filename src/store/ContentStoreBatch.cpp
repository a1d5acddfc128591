// Changes to many images of the session with one save: a key press in Choose
// acts on the whole selection, and a save per photo would write the library
// once for each of them.
#include "ContentStore.h"

#include <QHash>

#include <algorithm>

namespace {

// The first image of each id, in the order of the ids; unknown ids skipped.
std::vector<ImageItem *> imagesOf(std::vector<ImageItem> &items, const QList<QUuid> &ids)
{
    QHash<QUuid, ImageItem *> byID;
    byID.reserve(qsizetype(items.size()));
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        byID.insert(it->id, &*it);
    std::vector<ImageItem *> out;
    out.reserve(ids.size());
    for (const QUuid &id : ids) {
        if (ImageItem *image = byID.value(id))
            out.push_back(image);
    }
    return out;
}

} // namespace

void ContentStore::setDecisions(Decision decision, const QList<QUuid> &imageIDs)
{
    const std::vector<ImageItem *> images = imagesOf(m_items, imageIDs);
    if (images.empty())
        return;
    for (ImageItem *image : images)
        image->decision = decision;
    emit itemsChanged();
    if (!m_bucketingStarted) {
        m_bucketingStarted = true;
        m_lastAutosave = now();
        startAutosaveTimer();
    }
    markChanged(SavedFile::library);
}

void ContentStore::toggleFavorites(const QList<QUuid> &imageIDs)
{
    const std::vector<ImageItem *> images = imagesOf(m_items, imageIDs);
    if (images.empty())
        return;
    for (ImageItem *image : images)
        image->isFavorite = !image->isFavorite;
    emit itemsChanged();
    markChanged(SavedFile::library);
}

void ContentStore::toggleTags(const QUuid &tagID, const QList<QUuid> &imageIDs)
{
    const std::vector<ImageItem *> images = imagesOf(m_items, imageIDs);
    if (images.empty())
        return;
    for (ImageItem *image : images) {
        std::vector<QUuid> &tags = image->tagIDs;
        if (const auto it = std::find(tags.begin(), tags.end(), tagID); it != tags.end())
            tags.erase(it);
        else
            tags.push_back(tagID);
    }
    emit itemsChanged();
    markChanged(SavedFile::library);
}
