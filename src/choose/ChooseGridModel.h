#pragma once

#include "ChooseFilter.h"
#include "FileNameOrder.h"

#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <vector>

class CompareSession;
class ContentStore;

// The photos of the Choose grid, one row each in grid order. Follows the
// store, the cart, the filter and the selection, and tells the view only the
// rows that came, went or changed, so a grid of thousands of photos never
// rebuilds for one change. A decision, favourite or tag, and an imported
// photo, move only their own row: the Folio is sorted again only when the
// store replaces its photos, the filter changes, or the cart changes what the
// "not ordered" filter lets through; a settings change redraws the cells only
// when the tags changed.
class ChooseGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        // 1-based position in the selection, 0 when not selected.
        SelectionNumberRole,
    };

    ChooseGridModel(ContentStore &store, CompareSession &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const ChooseFilter &filter() const { return m_filter; }
    void setFilter(const ChooseFilter &filter);

    const std::vector<ImageItem> &visibleItems() const { return m_rows; }
    QList<QUuid> visibleIDs() const;
    const ImageItem &itemAt(int row) const { return m_rows[size_t(row)]; }
    // -1 when the photo is not shown.
    int rowOf(const QUuid &id) const { return m_rowOf.value(id, -1); }
    int selectionNumber(int row) const;
    std::vector<TagDef> tagsAt(int row) const;
    // Redraws the cells that show this thumbnail file.
    void thumbnailArrived(const QString &path);

    // Takes the store's photos, the cart and the filter again.
    void refresh();
    // How many times the model sorted the whole Folio; for tests and the benchmark.
    int sortPasses() const { return m_sortPasses; }

private:
    void apply(std::vector<ImageItem> next);
    // The store changed these images in place / appended these.
    void onItemsUpdated(const QList<int> &storeRows);
    void onItemsAppended(int first, int count);
    void onCartChanged();
    void onTagsChanged();
    // Shows the store's image at storeRow in its place: updated, taken out
    // or put in. False when that needs the whole Folio sorted again (a
    // changed name, or a name shared with a row shown, unless lastInStore:
    // no row shown comes after the image in the store).
    bool place(int storeRow, std::vector<int> &changed, bool lastInStore = false);
    void insertRow(int row, const ImageItem &item);
    // The rows at or after `first` moved.
    void reindexFrom(int first);
    void announceChanged(const std::vector<int> &rows);
    void reindex();
    void onSelectionChanged();

    ContentStore &m_store;
    CompareSession &m_session;
    ChooseFilter m_filter;
    FileNameOrder m_order;
    std::vector<ImageItem> m_rows;
    QHash<QUuid, int> m_rowOf;
    QHash<QUuid, int> m_selectionNumber;
    QSet<QUuid> m_ordered; // the cart's photos at the last sort
    std::vector<TagDef> m_tags;
    int m_sortPasses = 0;
};
