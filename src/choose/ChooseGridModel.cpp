/*
 * Keeps m_rows in step with ContentStore and CompareSession; m_rows is the filtered copy of the
 * store's photos in file-name order, and m_rowOf maps each id to its row. Replaced or removed
 * photos, filter changes and cart changes that matter go through refresh. refresh sorts everything
 * again and lets apply compare the result with the rows shown. In-place updates and appends go row
 * by row through place, which falls back to refresh when a row's position cannot be settled
 * locally. Each path reports only the rows it touched, in runs through announceChanged, and
 * selection numbers follow the session's id order.
 */
#include "ChooseGridModel.h"

#include "ChooseTexts.h"
#include "CompareSession.h"

#include "store/ContentStore.h"

#include <algorithm>

ChooseGridModel::ChooseGridModel(ContentStore &store, CompareSession &session, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_session(session)
{
    // A replaced or thinned list: the rows that came, went or changed are
    // worked out against the rows shown.
    connect(&store, &ContentStore::itemsChanged, this, &ChooseGridModel::refresh);
    connect(&store, &ContentStore::itemsRemoved, this, &ChooseGridModel::refresh);
    connect(&store, &ContentStore::itemsUpdated, this, &ChooseGridModel::onItemsUpdated);
    connect(&store, &ContentStore::itemsAppended, this, &ChooseGridModel::onItemsAppended);
    connect(&store, &ContentStore::cartChanged, this, &ChooseGridModel::onCartChanged);
    // Tag chips follow the studio's and the Folio's tags.
    connect(&store, &ContentStore::settingsChanged, this, &ChooseGridModel::onTagsChanged);
    connect(&store, &ContentStore::folioTagsChanged, this, &ChooseGridModel::onTagsChanged);
    m_tags = store.allTags();
    connect(&session, &CompareSession::idsChanged, this, &ChooseGridModel::onSelectionChanged);
    // onSelectionChanged runs before refresh. With no rows yet it only fills the numbers, which
    // the first rows then read.
    onSelectionChanged();
    refresh();
}

int ChooseGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChooseGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const ImageItem &item = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return item.filename;
    case Qt::ToolTipRole:
        return choosetexts::cellToolTip();
    case IdRole:
        return item.id;
    case SelectionNumberRole:
        return selectionNumber(index.row());
    default:
        return {};
    }
}

void ChooseGridModel::setFilter(const ChooseFilter &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    refresh();
}

QList<QUuid> ChooseGridModel::visibleIDs() const
{
    QList<QUuid> ids;
    ids.reserve(qsizetype(m_rows.size()));
    for (const ImageItem &item : m_rows)
        ids.append(item.id);
    return ids;
}

int ChooseGridModel::selectionNumber(int row) const
{
    // A row that is not selected reads 0 from the hash default.
    return m_selectionNumber.value(m_rows[size_t(row)].id, 0);
}

std::vector<TagDef> ChooseGridModel::tagsAt(int row) const
{
    return m_store.tagsForImage(m_rows[size_t(row)]);
}

void ChooseGridModel::refresh()
{
    // Counts every full sort; the incremental paths below avoid one.
    ++m_sortPasses;
    m_ordered = m_store.orderedImageIDs();
    apply(choosefilter::visibleChooseItems(m_store.items(), m_ordered, m_filter, m_order));
}

void ChooseGridModel::onItemsUpdated(const QList<int> &storeRows)
{
    std::vector<int> changed;
    for (const int storeRow : storeRows) {
        // One store row that needs a full sort stops the loop; refresh then takes every row again.
        if (!place(storeRow, changed)) {
            refresh();
            return;
        }
    }
    // place may record rows in any order, and announceChanged needs them ascending to form runs.
    std::sort(changed.begin(), changed.end());
    announceChanged(changed);
}

void ChooseGridModel::onItemsAppended(int first, int count)
{
    // Photos appended at the store's end come after every photo shown.
    const bool atEnd = size_t(first) + size_t(count) == m_store.items().size();
    std::vector<int> changed;
    for (int storeRow = first; storeRow < first + count; ++storeRow) {
        if (!place(storeRow, changed, atEnd)) {
            refresh();
            return;
        }
    }
    std::sort(changed.begin(), changed.end());
    announceChanged(changed);
}

bool ChooseGridModel::place(int storeRow, std::vector<int> &changed, bool lastInStore)
{
    const std::vector<ImageItem> &items = m_store.items();
    // A store row out of range makes the caller fall back to a full sort.
    if (storeRow < 0 || size_t(storeRow) >= items.size())
        return false;
    const ImageItem &item = items[size_t(storeRow)];
    const int row = rowOf(item.id);
    const bool keeps = m_filter.keeps(item, m_ordered);
    // A renamed photo may belong elsewhere in name order, so it is not moved here.
    if (row >= 0 && m_rows[size_t(row)].filename != item.filename)
        return false;
    if (row >= 0 && keeps) {
        // Only a real difference marks the row, so an update that changes nothing redraws nothing.
        if (!(m_rows[size_t(row)] == item)) {
            m_rows[size_t(row)] = item;
            changed.push_back(row);
        }
        return true;
    }
    if (row >= 0) {
        // The other rows keep their order.
        beginRemoveRows({}, row, row);
        m_rowOf.remove(item.id);
        m_rows.erase(m_rows.begin() + row);
        reindexFrom(row);
        endRemoveRows();
        // Rows recorded earlier that lie after the removed one move up by one to stay valid.
        for (int &later : changed) {
            if (later > row)
                --later;
        }
        return true;
    }
    if (!keeps)
        return true;
    // Rows of the same name keep the store's order, which the rows do not
    // hold: such a photo is placed by sorting again, unless no row shown
    // comes after it in the store (an appended photo) and it simply goes
    // after every row of its name.
    const auto nameLess = [this](const QString &a, const QString &b) { return m_order.less(a, b); };
    auto spot = std::partition_point(
        m_rows.begin(), m_rows.end(), [&](const ImageItem &shown) { return nameLess(shown.filename, item.filename); });
    // Neither name is less than the other, so spot's name equals the new one under m_order.
    if (spot != m_rows.end() && !nameLess(item.filename, spot->filename)) {
        if (!lastInStore)
            return false;
        // Skips every row of that name, so the appended photo lands after them. Example: rows a,
        // b, b, c and an appended b: the first search stops at the first b, this one after the
        // last b, so the new row goes in at 3.
        spot = std::partition_point(
            spot, m_rows.end(), [&](const ImageItem &shown) { return !nameLess(item.filename, shown.filename); });
    }
    const int at = int(spot - m_rows.begin());
    insertRow(at, item);
    // Rows recorded at or after the insertion move down by one.
    for (int &later : changed) {
        if (later >= at)
            ++later;
    }
    return true;
}

void ChooseGridModel::insertRow(int row, const ImageItem &item)
{
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, item);
    reindexFrom(row);
    endInsertRows();
}

void ChooseGridModel::onCartChanged()
{
    // The cart counts only for the "not ordered" filter.
    if (!m_filter.notOrderedOnly || m_store.orderedImageIDs() == m_ordered)
        return;
    refresh();
}

void ChooseGridModel::onTagsChanged()
{
    std::vector<TagDef> tags = m_store.allTags();
    if (tags == m_tags)
        return;
    m_tags = std::move(tags);
    // The rows hold no tags, so every row is redrawn; tagsAt reads the tags from the store when a
    // cell is drawn.
    if (!m_rows.empty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

// Moves from the rows shown to `next` by removals, then insertions, then
// changes in place; only when the kept rows changed their order (a renamed
// photo) is the whole list replaced.
void ChooseGridModel::apply(std::vector<ImageItem> next)
{
    QSet<QUuid> nextIDs;
    nextIDs.reserve(qsizetype(next.size()));
    for (const ImageItem &item : next)
        nextIDs.insert(item.id);

    // Walks backwards so removing a run never shifts rows still to be visited. Each run of
    // consecutive rows missing from next goes in one removal.
    for (int row = int(m_rows.size()) - 1; row >= 0;) {
        if (nextIDs.contains(m_rows[size_t(row)].id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !nextIDs.contains(m_rows[size_t(first - 1)].id))
            --first;
        beginRemoveRows({}, first, row);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + row + 1);
        endRemoveRows();
        row = first - 1;
    }

    QSet<QUuid> kept;
    kept.reserve(qsizetype(m_rows.size()));
    for (const ImageItem &item : m_rows)
        kept.insert(item.id);

    std::vector<int> changed;
    for (size_t i = 0; i < next.size();) {
        // After the removals the kept rows are in next too; a matching id at the same index is
        // kept and updated in place.
        if (i < m_rows.size() && m_rows[i].id == next[i].id) {
            if (!(m_rows[i] == next[i])) {
                m_rows[i] = next[i];
                changed.push_back(int(i));
            }
            ++i;
            continue;
        }
        // A kept id at a different index means the kept rows changed their relative order, which
        // insertions cannot produce, so the model resets.
        if (kept.contains(next[i].id)) {
            beginResetModel();
            m_rows = std::move(next);
            reindex();
            endResetModel();
            return;
        }
        // Collects the run of new ids up to the next kept one and inserts it in one go. Example:
        // rows A, C and next A, B, D, C: at index 1 the run B, D goes in at 1 and 2, then C
        // matches at 3.
        size_t end = i;
        while (end < next.size() && !kept.contains(next[end].id))
            ++end;
        beginInsertRows({}, int(i), int(end) - 1);
        m_rows.insert(m_rows.begin() + qsizetype(i), next.begin() + qsizetype(i), next.begin() + qsizetype(end));
        endInsertRows();
        i = end;
    }
    // Neither the removals nor the insertions above updated m_rowOf, so it is rebuilt once here,
    // before the change notices.
    reindex();
    announceChanged(changed);
}

// Tells the view the rows (ascending) whose cells must be drawn again, in runs.
void ChooseGridModel::announceChanged(const std::vector<int> &rows)
{
    size_t start = 0;
    // Example: rows 2, 3, 4, 7 give one notice for 2 to 4 and one for 7; an empty list emits
    // nothing.
    for (size_t i = 1; i <= rows.size() && !rows.empty(); ++i) {
        if (i == rows.size() || rows[i] != rows[i - 1] + 1) {
            emit dataChanged(index(rows[start]), index(rows[i - 1]));
            start = i;
        }
    }
}

void ChooseGridModel::reindex()
{
    m_rowOf.clear();
    m_rowOf.reserve(qsizetype(m_rows.size()));
    reindexFrom(0);
}

void ChooseGridModel::reindexFrom(int first)
{
    // insert overwrites the old row of each moved id.
    for (size_t i = size_t(first); i < m_rows.size(); ++i)
        m_rowOf.insert(m_rows[i].id, int(i));
}

void ChooseGridModel::onSelectionChanged()
{
    QHash<QUuid, int> numbers;
    const QList<QUuid> &ids = m_session.ids();
    numbers.reserve(ids.size());
    // Numbers start at 1 in session order, so 0 is free to mean not selected.
    for (qsizetype i = 0; i < ids.size(); ++i)
        numbers.insert(ids[i], int(i) + 1);
    std::vector<int> rows;
    const auto note = [&](const QUuid &id) {
        // A row is redrawn only when its number changed, including gaining or losing one.
        if (m_selectionNumber.value(id, 0) == numbers.value(id, 0))
            return;
        if (const int row = rowOf(id); row >= 0)
            rows.push_back(row);
    };
    // The first loop covers ids that were selected, the second ids newly selected; repeated rows
    // are dropped below.
    for (auto it = m_selectionNumber.cbegin(); it != m_selectionNumber.cend(); ++it)
        note(it.key());
    for (const QUuid &id : ids) {
        if (!m_selectionNumber.contains(id))
            note(id);
    }
    m_selectionNumber = std::move(numbers);
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    announceChanged(rows);
}

void ChooseGridModel::thumbnailArrived(const QString &path)
{
    std::vector<int> rows;
    // Every row with that path is collected, not just the first.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].thumbnailPath == path)
            rows.push_back(int(i));
    }
    announceChanged(rows);
}
