#pragma once

#include "model/ImageItem.h"

#include <QAbstractListModel>
#include <QMultiHash>

#include <vector>

class ContentStore;

// The photos of the Show grid: the store's photos in show order. An import
// that appends photos inserts their rows, so the grid never rebuilds for one
// new photo; a photo changed in place (a decision, a tag) redraws its own
// rows; any other change of order or photos resets the rows.
class ShowGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The photo's ImageItem under this role; its id under Qt::UserRole + 1.
    static constexpr int itemRole = Qt::UserRole;
    static constexpr int idRole = Qt::UserRole + 1;

    explicit ShowGridModel(ContentStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const ImageItem &item(int row) const { return m_items[size_t(row)]; }
    const std::vector<ImageItem> &items() const { return m_items; }
    // The row of the photo with this id, or -1.
    int rowOf(const QUuid &id) const;
    // The rows whose thumbnail is the file at path.
    QList<int> rowsOfThumbnail(const QString &path) const { return m_thumbnailRows.values(path); }

private:
    void refresh();
    void itemsAppended(int first, int count);
    void itemsUpdated(const QList<int> &storeRows);

    ContentStore &m_store;
    void indexThumbnails();

    std::vector<ImageItem> m_items;
    QMultiHash<QString, int> m_thumbnailRows;
};
