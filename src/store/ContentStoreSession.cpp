// Review state, tags, show order, removal and custom layouts.
#include "ContentStore.h"
#include "StoragePaths.h"

#include <QDir>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <random>

namespace {

constexpr std::chrono::seconds autosaveInterval { 20 };

} // namespace

std::vector<CustomLayout> ContentStore::customLayoutsOfKind(ProductKind kind) const
{
    std::vector<CustomLayout> out;
    std::copy_if(m_customLayouts.begin(), m_customLayouts.end(), std::back_inserter(out),
        [kind](const CustomLayout &layout) { return layout.kind == kind; });
    return out;
}

void ContentStore::saveCustomLayout(const CustomLayout &layout)
{
    const auto it = std::find_if(
        m_customLayouts.begin(), m_customLayouts.end(), [&](const CustomLayout &entry) { return entry.id == layout.id; });
    if (it != m_customLayouts.end())
        *it = layout;
    else
        m_customLayouts.push_back(layout);
    emit customLayoutsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::deleteCustomLayout(const QUuid &layoutID)
{
    const auto removed = std::erase_if(m_customLayouts, [&](const CustomLayout &entry) { return entry.id == layoutID; });
    if (removed > 0)
        emit customLayoutsChanged();
    markChanged(SavedFile::globals);
}

std::vector<ImageItem> ContentStore::slideshowItems() const
{
    // A damaged file may repeat an id: the first image with it stands for all.
    QHash<QUuid, const ImageItem *> byID;
    byID.reserve(qsizetype(m_items.size()));
    for (const ImageItem &item : m_items)
        if (!byID.contains(item.id))
            byID.insert(item.id, &item);

    std::vector<ImageItem> out;
    out.reserve(m_shuffledOrder.size());
    for (const QUuid &id : m_shuffledOrder) {
        if (const auto it = byID.constFind(id); it != byID.constEnd())
            out.push_back(**it);
    }
    return out.empty() ? m_items : out;
}

void ContentStore::setDecision(Decision decision, const QUuid &imageID)
{
    setDecisions(decision, { imageID });
}

void ContentStore::toggleFavorite(const QUuid &imageID)
{
    toggleFavorites({ imageID });
}

void ContentStore::toggleTag(const QUuid &tagID, const QUuid &imageID)
{
    toggleTags(tagID, { imageID });
}

std::vector<TagDef> ContentStore::tagsForImage(const ImageItem &image) const
{
    std::vector<TagDef> out;
    for (const TagDef &tag : allTags()) {
        if (std::find(image.tagIDs.begin(), image.tagIDs.end(), tag.id) != image.tagIDs.end())
            out.push_back(tag);
    }
    return out;
}

TagDef ContentStore::addFolioTag(const QString &name)
{
    TagDef tag;
    tag.name = name;
    m_folioTags.push_back(tag);
    emit folioTagsChanged();
    markChanged(SavedFile::library);
    return tag;
}

void ContentStore::reshuffle()
{
    std::vector<QUuid> order;
    order.reserve(m_items.size());
    for (const ImageItem &item : m_items)
        order.push_back(item.id);
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    m_shuffledOrder = std::move(order);
    emit shuffledOrderChanged();
    markChanged(SavedFile::library);
}

void ContentStore::removeImages(const QSet<QUuid> &imageIDs)
{
    if (imageIDs.isEmpty())
        return;
    // Paths come from saved sessions: only files inside our own folders go,
    // once the photos and lines that named them have left the session.
    QStringList files;
    for (const ImageItem &item : m_items) {
        if (imageIDs.contains(item.id))
            files << item.displayPath << item.thumbnailPath;
    }
    QList<int> removedRows;
    for (std::size_t row = 0; row < m_items.size(); ++row) {
        if (imageIDs.contains(m_items[row].id))
            removedRows.append(int(row));
    }
    std::erase_if(m_items, [&](const ImageItem &item) { return imageIDs.contains(item.id); });
    const bool orderThinned = std::erase_if(m_shuffledOrder, [&](const QUuid &id) { return imageIDs.contains(id); }) > 0;

    auto usesRemoved = [&](const CartItem &line) {
        return std::any_of(line.imageIDs.begin(), line.imageIDs.end(), [&](const QUuid &id) { return imageIDs.contains(id); });
    };
    for (const CartItem &line : m_cart) {
        if (usesRemoved(line))
            files << line.thumbnailPath;
    }
    const bool linesGone = std::erase_if(m_cart, usesRemoved) > 0;
    removeSessionFiles(files);

    if (!removedRows.isEmpty())
        emit itemsRemoved(removedRows);
    if (orderThinned)
        emit shuffledOrderChanged();
    if (linesGone)
        emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::clearLibrary()
{
    setItems({});
    setShuffledOrder({});
    // The next import or opened Folio creates the folder again. What the
    // session still names stays: a digital-file line shows its photo's
    // thumbnail. A Folio being written may still read from the folder: then
    // what is in it now goes as removeSessionFiles' files go, once the Folio
    // writes that read it have ended (unless the session names it then), and
    // what an import or an opened Folio puts there meanwhile stays.
    const QString cache = m_env.paths.cacheFolder();
    QStringList files;
    for (const QString &name : QDir(cache).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files << cache + QLatin1Char('/') + name;
    if (folioWritesIdle()) {
        const QSet<QString> named = sessionPictures();
        for (const QString &file : std::as_const(files)) {
            if (!named.contains(file))
                removeUnlessHeld(file);
        }
        QDir().rmdir(cache); // only when nothing else is in it
    } else {
        for (const QString &file : std::as_const(files))
            m_removalsDue.insert(file);
        afterFolioWrites([this, files, cache] { removeDueSessionFiles(files, cache); });
    }
    markChanged(SavedFile::library);
}
