#pragma once

#include "choose/FileNameOrder.h"
#include "model/Decision.h"
#include "model/ImageItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QListView>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class BuyModel;
class BucketChip;
class ContentStore;
class FilterMenu;
class ImageCache;
class QLabel;
class QStackedWidget;
class ThumbnailLoader;

// The photos the Buy photos pane lists, as a list model: the display role is
// the file name, the tool tip the help text of the current category, and
// highlightRole whether the photo is outlined. Drags carry the photo's id as
// upper-case UUID text.
class BuyPhotosModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int highlightRole = Qt::UserRole + 1;

    BuyPhotosModel(ContentStore &store, BuyModel &model, QObject *parent = nullptr);

    // Lists the photos of the current filter afresh.
    void reload();
    // The store changed the photos at these rows in place: their cells are
    // redrawn. False, with nothing done, when one of them comes into the
    // filter or leaves it (the list is then to be reloaded).
    bool update(const QList<int> &storeRows);
    // Takes the outlined photos afresh from the Buy state and the store, and
    // tells the view when they changed.
    void refreshHighlights();
    // The photos outlined as used (buyphotos::highlightedPhotos).
    const QSet<QUuid> &highlighted() const { return m_highlighted; }
    const ImageItem *photo(const QModelIndex &index) const;
    // The rows showing the photos with this thumbnail file.
    QList<int> rowsOfThumbnail(const QString &path) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    ContentStore &m_store;
    BuyModel &m_model;
    FileNameOrder m_order;
    std::vector<const ImageItem *> m_photos;
    QHash<QString, QList<int>> m_rowsOfThumbnail;
    QSet<QUuid> m_highlighted;
};

// The grid of the pane: square cells of at least 76 points in as many
// columns as fit, 8 points apart; a drag shows the photo 84 points square.
class BuyPhotosGrid : public QListView
{
    Q_OBJECT
public:
    BuyPhotosGrid(ThumbnailLoader &loader, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void fitColumns();

    ThumbnailLoader &m_loader;
};

// The left column of the Buy screen: "Photos" with the filter menu, the
// bucket chips, and the grid of the Folio's photos (or an empty state).
class BuyPhotosPane : public QWidget
{
    Q_OBJECT
public:
    BuyPhotosPane(ContentStore &store, BuyModel &model, ImageCache &cache, QWidget *parent = nullptr);

    BuyPhotosModel *photos() const { return m_photos; }
    BuyPhotosGrid *grid() const { return m_grid; }
    FilterMenu *filterMenu() const { return m_filterMenu; }
    // The chip of a bucket; none: "All".
    BucketChip *chip(std::optional<Decision> bucket) const;
    ThumbnailLoader *thumbnails() const { return m_loader; }
    // The empty state's title while it shows, else empty.
    QString emptyTitle() const;

private:
    void showFilters();
    void showContent();

    ContentStore &m_store;
    BuyModel &m_model;
    ThumbnailLoader *m_loader = nullptr;
    BuyPhotosModel *m_photos = nullptr;
    BuyPhotosGrid *m_grid = nullptr;
    FilterMenu *m_filterMenu = nullptr;
    std::vector<BucketChip *> m_chips;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyMessage = nullptr;
};
