/*
 * Keeps a copy of the store's show-order photos and turns store signals into the cheapest model
 * change that keeps views correct. Appends take an insert-only path, and in-place edits emit
 * dataChanged for the matching rows. refresh recomputes the whole list and chooses between doing
 * nothing, an insert at the end, a repaint of every row, or a reset. The thumbnail index must stay
 * in step with m_items on every path that adds or renumbers rows, since the view repaints by
 * looking rows up in it.
 */
#include "ShowGridModel.h"

#include "store/ContentStore.h"

#include <QHash>

#include <algorithm>

ShowGridModel::ShowGridModel(ContentStore &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_items(store.slideshowItems())
{
    // Removals, bulk changes and reshuffles all go through refresh, which compares the new show
    // order with the current rows.
    connect(&store, &ContentStore::itemsChanged, this, &ShowGridModel::refresh);
    connect(&store, &ContentStore::itemsAppended, this, &ShowGridModel::itemsAppended);
    connect(&store, &ContentStore::itemsRemoved, this, &ShowGridModel::refresh);
    connect(&store, &ContentStore::itemsUpdated, this, &ShowGridModel::itemsUpdated);
    connect(&store, &ContentStore::shuffledOrderChanged, this, &ShowGridModel::refresh);
    indexThumbnails();
}

void ShowGridModel::indexThumbnails()
{
    // A multi-hash, since one path maps to several rows when a photo appears more than once;
    // rebuilt whole because a reset renumbers every row.
    m_thumbnailRows.clear();
    m_thumbnailRows.reserve(qsizetype(m_items.size()));
    for (size_t row = 0; row < m_items.size(); ++row)
        m_thumbnailRows.insert(m_items[row].thumbnailPath, int(row));
}

int ShowGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ShowGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ImageItem &image = m_items[size_t(index.row())];
    switch (role) {
    case itemRole:
        return QVariant::fromValue(image);
    case idRole:
        return image.id;
    case Qt::ToolTipRole:
    case Qt::DisplayRole:
        return image.filename;
    default:
        return {};
    }
}

int ShowGridModel::rowOf(const QUuid &id) const
{
    // Linear scan that stops at the first match, so a photo shown twice reports its earliest row.
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ImageItem &i) { return i.id == id; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

// Called once per imported photo, so it must not walk the whole session: a
// photo joins the show order only at the reshuffle that ends the import, and
// until then only a session without an order shows it, at the end.
void ShowGridModel::itemsAppended(int first, int count)
{
    if (!m_store.shuffledOrder().empty() && !m_items.empty())
        return;
    const std::vector<ImageItem> &items = m_store.items();
    // The insert path needs the new store rows to continue the grid exactly. With 10 grid rows and
    // 12 store photos, first 10 and count 2 qualify; any gap or overlap falls back to refresh.
    if (size_t(first) != m_items.size() || size_t(first + count) != items.size()) {
        refresh();
        return;
    }
    beginInsertRows({}, first, first + count - 1);
    for (int row = first; row < first + count; ++row) {
        m_items.push_back(items[size_t(row)]);
        m_thumbnailRows.insert(items[size_t(row)].thumbnailPath, row);
    }
    endInsertRows();
}

// The show order may hold a photo more than once; each of its rows follows.
void ShowGridModel::itemsUpdated(const QList<int> &storeRows)
{
    const std::vector<ImageItem> &items = m_store.items();
    QHash<QUuid, const ImageItem *> updated;
    // Out-of-range store rows are skipped; the hash maps each changed id to the store's current
    // copy.
    for (const int row : storeRows) {
        if (row >= 0 && size_t(row) < items.size())
            updated.insert(items[size_t(row)].id, &items[size_t(row)]);
    }
    for (size_t row = 0; row < m_items.size(); ++row) {
        const ImageItem *now = updated.value(m_items[row].id);
        // Rows whose photo is not among the updated ones, or whose data is unchanged, emit
        // nothing.
        if (!now || *now == m_items[row])
            continue;
        m_items[row] = *now;
        emit dataChanged(index(int(row)), index(int(row)));
    }
}

void ShowGridModel::refresh()
{
    std::vector<ImageItem> next = m_store.slideshowItems();
    if (next == m_items)
        return;
    // The old rows as an unchanged prefix of the new list means an insert at the end only;
    // existing thumbnail entries stay right because their rows keep their numbers.
    const bool appended = next.size() > m_items.size() && std::equal(m_items.begin(), m_items.end(), next.begin());
    if (appended) {
        beginInsertRows({}, int(m_items.size()), int(next.size()) - 1);
        for (size_t row = m_items.size(); row < next.size(); ++row)
            m_thumbnailRows.insert(next[row].thumbnailPath, int(row));
        m_items = std::move(next);
        endInsertRows();
        return;
    }
    const bool sameRows = next.size() == m_items.size()
        && std::equal(
            m_items.begin(), m_items.end(), next.begin(), [](const ImageItem &a, const ImageItem &b) { return a.id == b.id; });
    if (sameRows) {
        // A change of review state or tags: the cells repaint in place.
        m_items = std::move(next);
        // Both lists here have the same non-empty length, since two empty lists compared equal
        // above, so rowCount() - 1 is a valid row.
        emit dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    // Any other difference renumbers rows, so the thumbnail index is rebuilt between the begin and
    // end of the reset.
    beginResetModel();
    m_items = std::move(next);
    indexThumbnails();
    endResetModel();
}
