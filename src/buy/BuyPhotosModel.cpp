/*
 * Presents the store's filtered photos as a Qt list model for the Buy photos pane. reload()
 * rebuilds everything at once: the rows, the index from thumbnail path to rows, and the outline
 * set. update() and refreshHighlights() only repaint rows while the list itself stays the same.
 * Rows are pointers into the store's item vector, so update() returns false rather than touch rows
 * it cannot vouch for, and the caller reloads.
 */
#include "BuyPhotosModel.h"

#include "BuyModel.h"
#include "BuyPhotos.h"
#include "DesignStudio.h"

#include "store/ContentStore.h"

#include <QMimeData>

BuyPhotosModel::BuyPhotosModel(ContentStore &store, BuyModel &model, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_model(model)
{
    reload();
}

void BuyPhotosModel::reload()
{
    beginResetModel();
    // The ordered set is kept so that listChangesWithCart can later tell whether the cart moved
    // photos into or out of the not-ordered filter.
    m_ordered = m_store.orderedImageIDs();
    m_photos = buyphotos::filteredPhotos(m_store.items(), m_model.state(), m_ordered, m_order);
    m_rowsOfThumbnail.clear();
    for (size_t row = 0; row < m_photos.size(); ++row)
        m_rowsOfThumbnail[m_photos[row]->thumbnailPath].append(int(row));
    m_highlighted = buyphotos::highlightedPhotos(m_model.state(), DesignStudio::of(m_store, nullptr));
    endResetModel();
}

bool BuyPhotosModel::listChangesWithCart() const
{
    // Without the not-ordered filter the cart cannot change which photos are listed. Only when
    // that filter is on is the current ordered set compared with the one taken at reload.
    return m_model.state().photoFilter.notOrderedOnly && m_store.orderedImageIDs() != m_ordered;
}

bool BuyPhotosModel::update(const QList<int> &storeRows)
{
    const std::vector<ImageItem> &items = m_store.items();
    // Maps each listed item's address to its row, so a store row is found in the list by pointer.
    QHash<const ImageItem *, int> rowOf;
    rowOf.reserve(qsizetype(m_photos.size()));
    for (size_t row = 0; row < m_photos.size(); ++row)
        rowOf.insert(m_photos[row], int(row));
    const QSet<QUuid> ordered = m_store.orderedImageIDs();
    QList<int> rows;
    for (const int storeRow : storeRows) {
        // An out-of-range row gives up before any signal is emitted.
        if (storeRow < 0 || size_t(storeRow) >= items.size())
            return false;
        const ImageItem *item = &items[size_t(storeRow)];
        const int row = rowOf.value(item, -1);
        // A photo that is listed but now fails the filter, or unlisted but now passes it, changes
        // the rows, so false is returned. For example, a photo moved from Yes to No while the Yes
        // chip is on.
        if ((row >= 0) != m_model.state().photoFilter.keeps(*item, ordered))
            return false;
        if (row >= 0)
            rows.append(row);
    }
    // Signals go out only after every row has passed, so a false answer never leaves some rows
    // repainted.
    for (const int row : rows)
        emit dataChanged(index(row), index(row));
    return true;
}

void BuyPhotosModel::refreshHighlights()
{
    QSet<QUuid> highlighted = buyphotos::highlightedPhotos(m_model.state(), DesignStudio::of(m_store, nullptr));
    // Equal sets emit nothing, so an edit that leaves the outlines as they were repaints no cell.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = std::move(highlighted);
    if (!m_photos.empty())
        emit dataChanged(index(0), index(int(m_photos.size()) - 1), { highlightRole });
}

const ImageItem *BuyPhotosModel::photo(const QModelIndex &index) const
{
    // A row past the list gives null rather than reading outside the vector.
    return index.isValid() && index.row() < std::ssize(m_photos) ? m_photos[size_t(index.row())] : nullptr;
}

QList<int> BuyPhotosModel::rowsOfThumbnail(const QString &path) const
{
    return m_rowsOfThumbnail.value(path);
}

int BuyPhotosModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_photos.size());
}

QVariant BuyPhotosModel::data(const QModelIndex &index, int role) const
{
    const ImageItem *item = photo(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->filename;
    case Qt::ToolTipRole:
        return buyphotos::photoHelpText(m_model.state().designs.category);
    case highlightRole:
        return m_highlighted.contains(item->id);
    default:
        return {};
    }
}

Qt::ItemFlags BuyPhotosModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList BuyPhotosModel::mimeTypes() const
{
    return { QStringLiteral("text/plain") };
}

QMimeData *BuyPhotosModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList ids;
    for (const QModelIndex &index : indexes) {
        // Invalid indexes are skipped; the remaining ids are joined one per line.
        if (const ImageItem *item = photo(index))
            ids.append(item->id.toString(QUuid::WithoutBraces).toUpper());
    }
    auto *mime = new QMimeData;
    mime->setText(ids.join(u'\n'));
    return mime;
}
