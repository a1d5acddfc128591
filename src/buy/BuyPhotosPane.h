#pragma once

#include "BuyPhotosModel.h"

#include "model/Decision.h"
#include "model/ImageItem.h"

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
