#include "ChooseGridModel.h"

#include "ChooseTexts.h"
#include "CompareSession.h"
#include "store/ContentStore.h"

ChooseGridModel::ChooseGridModel(ContentStore &store, CompareSession &session, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_session(session)
{
    // Every change of the photos: the rows that came, went or changed are
    // worked out against the rows shown.
    connect(&store, &ContentStore::itemsChanged, this, &ChooseGridModel::refresh);
    connect(&store, &ContentStore::itemsAppended, this, &ChooseGridModel::refresh);
    connect(&store, &ContentStore::itemsRemoved, this, &ChooseGridModel::refresh);
    connect(&store, &ContentStore::cartChanged, this, &ChooseGridModel::refresh);
    // Tag chips follow the studio's and the Folio's tags.
    const auto tagsChanged = [this] {
        if (!m_rows.empty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    };
    connect(&store, &ContentStore::settingsChanged, this, tagsChanged);
    connect(&store, &ContentStore::folioTagsChanged, this, tagsChanged);
    connect(&session, &CompareSession::idsChanged, this, &ChooseGridModel::onSelectionChanged);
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
    return m_selectionNumber.value(m_rows[size_t(row)].id, 0);
}

std::vector<TagDef> ChooseGridModel::tagsAt(int row) const
{
    return m_store.tagsForImage(m_rows[size_t(row)]);
}

void ChooseGridModel::refresh()
{
    apply(visibleChooseItems(m_store.items(), m_store.orderedImageIDs(), m_filter, m_order));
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
        if (i < m_rows.size() && m_rows[i].id == next[i].id) {
            if (!(m_rows[i] == next[i])) {
                m_rows[i] = next[i];
                changed.push_back(int(i));
            }
            ++i;
            continue;
        }
        if (kept.contains(next[i].id)) {
            beginResetModel();
            m_rows = std::move(next);
            reindex();
            endResetModel();
            return;
        }
        size_t end = i;
        while (end < next.size() && !kept.contains(next[end].id))
            ++end;
        beginInsertRows({}, int(i), int(end) - 1);
        m_rows.insert(m_rows.begin() + qsizetype(i), next.begin() + qsizetype(i), next.begin() + qsizetype(end));
        endInsertRows();
        i = end;
    }
    reindex();
    announceChanged(changed);
}

// Tells the view the rows (ascending) whose cells must be drawn again, in runs.
void ChooseGridModel::announceChanged(const std::vector<int> &rows)
{
    size_t start = 0;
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
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rowOf.insert(m_rows[i].id, int(i));
}

void ChooseGridModel::onSelectionChanged()
{
    QHash<QUuid, int> numbers;
    const QList<QUuid> &ids = m_session.ids();
    numbers.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        numbers.insert(ids[i], int(i) + 1);
    std::vector<int> rows;
    const auto note = [&](const QUuid &id) {
        if (m_selectionNumber.value(id, 0) == numbers.value(id, 0))
            return;
        if (const int row = rowOf(id); row >= 0)
            rows.push_back(row);
    };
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
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].thumbnailPath == path)
            rows.push_back(int(i));
    }
    announceChanged(rows);
}
