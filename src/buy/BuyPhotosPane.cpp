/*
 * Builds the Buy screen's photos pane: a header with the filter menu, the bucket chips, and a
 * stack showing either an empty-state message or the thumbnail grid. User actions (a chip, the
 * filter menu, a click on a photo) go to the Buy model through edit(). The pane then listens on
 * the model's changed signal and the store's signals, choosing between reloading the list,
 * repainting some rows, or only redrawing the outlines. showFilters() brings the menu and chips in
 * line with the state. showContent() reloads the model and picks the stack page.
 */
#include "BuyPhotosPane.h"

#include "BuyModel.h"
#include "BuyPhotos.h"
#include "DesignStudio.h"
#include "ProductPanelHeading.h"

#include "choose/BucketChip.h"
#include "choose/FilterMenu.h"
#include "choose/PhotoContextMenu.h"
#include "choose/ThumbnailDelegate.h"
#include "choose/ThumbnailLoader.h"
#include "platform/ActivationRedraw.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"

#include <QDrag>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sizes in points: the smallest cell, the spacing between cells, and the side of the drag image.
constexpr int minimumCell = 76;
constexpr int cellSpacing = 8;
constexpr int dragSide = 84;

// The shared photo cell with the decision badge and the photo's tags, in a
// square inset by half the spacing, outlined while the photo is highlighted.
class BuyPhotoDelegate : public ThumbnailDelegate
{
public:
    BuyPhotoDelegate(ThumbnailLoader &loader, ContentStore &store, BuyPhotosModel &photos, QObject *parent)
        : ThumbnailDelegate(
            loader,
            [&store, &photos](const QModelIndex &index) {
                const ImageItem *item = photos.photo(index);
                return item ? ThumbnailDrawing { *item, true, store.tagsForImage(*item) } : ThumbnailDrawing {};
            },
            parent)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        // The grid step includes the spacing, so the cell is inset by half of it on each side; the
        // smallest step of 84 gives a 76-point square.
        cell.rect = option.rect.adjusted(cellSpacing / 2, cellSpacing / 2, -cellSpacing / 2, -cellSpacing / 2);
        // The view's own selection is replaced by the highlight flag, so the delegate's selection
        // border marks the photos the design uses, not the clicked one.
        cell.state.setFlag(QStyle::State_Selected, index.data(BuyPhotosModel::highlightRole).toBool());
        ThumbnailDelegate::paint(painter, cell, index);
    }
};

} // namespace

BuyPhotosGrid::BuyPhotosGrid(ThumbnailLoader &loader, QWidget *parent)
    : QListView(parent)
    , m_loader(loader)
{
    // The cart sheet opening over the grid does not draw its cells again.
    activationredraw::skipRedrawsThatShowNothingNew(*this);
    // Static icon mode with Adjust reflows the cells on resize, and uniform sizes spare the view
    // measuring each cell; fitColumns sets that size.
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    // Photos can be dragged out of the grid, but nothing can be dropped into it.
    setDragDropMode(QAbstractItemView::DragOnly);
    setFrameShape(QFrame::NoFrame);
    // With the vertical bar always present, its appearing never changes the viewport width that
    // fitColumns divides.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(cellSpacing / 2, cellSpacing / 2, cellSpacing / 2, cellSpacing / 2);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void BuyPhotosGrid::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    fitColumns();
}

void BuyPhotosGrid::fitColumns()
{
    // Each step is a cell and the spacing around it (half on either side,
    // the viewport's margins giving the other half at the edges).
    const int width = viewport()->width() - 1;
    // For example, a viewport 400 wide gives width 399, 399 / 84 = 4 columns, and a step of 399 /
    // 4 = 99, spreading the spare width over the cells. Below 84, one column of step 84 remains.
    const int columns = std::max(1, width / (minimumCell + cellSpacing));
    const int step = std::max(width / columns, minimumCell + cellSpacing);
    setGridSize(QSize(step, step));
    if (auto *cells = qobject_cast<ThumbnailDelegate *>(itemDelegate()))
        cells->setCellSize(QSize(step, step));
}

void BuyPhotosGrid::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = selectedIndexes();
    // With nothing selected there is nothing to drag.
    if (indexes.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(indexes));
    // The cell without badge and tags, 84 points square with rounded corners.
    const qreal ratio = devicePixelRatioF();
    QPixmap image(QSize(dragSide, dragSide) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // The photo is painted only when the first index belongs to this model; otherwise the drag
    // shows a transparent square.
    if (const auto *photos = qobject_cast<const BuyPhotosModel *>(model()); photos && photos->photo(indexes.front())) {
        const ImageItem &item = *photos->photo(indexes.front());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF rect(0, 0, dragSide, dragSide);
        ThumbnailDrawing { item, false, {} }.paint(
            painter, rect, m_loader.image(item.thumbnailPath, rect.size().toSize(), ratio, 6), 6);
    }
    drag->setPixmap(image);
    // The hot spot is the image's centre, so the photo sits under the pointer.
    drag->setHotSpot(QPoint(dragSide / 2, dragSide / 2));
    // Copy is the default action, so the photo stays listed in the pane.
    drag->exec(supportedActions, Qt::CopyAction);
}

BuyPhotosPane::BuyPhotosPane(ContentStore &store, BuyModel &model, ImageCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_filterMenu = new FilterMenu(this);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 10, 10);
    header->addWidget(textstyle::plainLabel(QStringLiteral("Photos"), textstyle::Style::headline, this));
    header->addStretch(1);
    header->addWidget(m_filterMenu);
    column->addLayout(header);
    auto *chips = new QHBoxLayout;
    chips->setContentsMargins(8, 0, 8, 6);
    chips->setSpacing(5);
    // Chips in the order All, Yes, Maybe, No, with All carrying no bucket.
    for (const std::optional<Decision> bucket : { std::optional<Decision>(), std::optional(Decision::yes),
             std::optional(Decision::maybe), std::optional(Decision::no) }) {
        auto *chip = new BucketChip(bucket, BucketChip::Look::titleOnly, this);
        QFont caption = textstyle::font(textstyle::Style::caption2);
        caption.setWeight(QFont::Medium);
        chip->setFont(caption);
        connect(chip, &BucketChip::clicked, this,
            [this, bucket] { m_model.edit([bucket](BuyState &s) { s.photoFilter.bucket = bucket; }); });
        m_chips.push_back(chip);
        chips->addWidget(chip, 0, Qt::AlignVCenter);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    column->addWidget(productpanelheading::panelDivider(this));

    // Page 0 is the empty-state message and page 1 the grid; emptyTitle and showContent rely on
    // that order.
    m_stack = new QStackedWidget(this);
    auto *empty = new QWidget(m_stack);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(6);
    emptyColumn->addStretch(1);
    auto *symbol = new QLabel(empty);
    symbol->setPixmap(
        symbolicons::symbolPixmap(QStringLiteral("photo.on.rectangle"), textstyle::tertiary(this), 30, devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(symbol);
    m_emptyTitle = textstyle::plainLabel(QString(), textstyle::Style::callout, empty);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyMessage = textstyle::plainLabel(QString(), textstyle::Style::caption, empty);
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_emptyMessage->setWordWrap(true);
    textstyle::setRole(m_emptyMessage, textstyle::Role::secondary);
    emptyColumn->addWidget(m_emptyMessage);
    emptyColumn->addStretch(1);
    m_stack->addWidget(empty);

    m_loader = new ThumbnailLoader(cache, this);
    m_photos = new BuyPhotosModel(store, model, this);
    m_grid = new BuyPhotosGrid(*m_loader, m_stack);
    m_grid->setModel(m_photos);
    auto *cells = new BuyPhotoDelegate(*m_loader, store, *m_photos, m_grid);
    cells->setCornerRadius(5);
    cells->setSelectionBorder(palette().color(QPalette::Highlight), 2);
    m_grid->setItemDelegate(cells);
    // Only the cells of an arrived thumbnail repaint.
    connect(m_loader, &ThumbnailLoader::loaded, m_grid, [this](const QString &path) {
        for (const int row : m_photos->rowsOfThumbnail(path))
            m_grid->update(m_photos->index(row));
    });
    // A right-click on a photo opens the shared photo menu for it; a right-click on empty space
    // does nothing.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const ImageItem *item = m_photos->photo(m_grid->indexAt(at));
        if (!item)
            return;
        QMenu menu;
        photocontextmenu::fill(menu, *item, m_store);
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    m_stack->addWidget(m_grid);
    column->addWidget(m_stack, 1);

    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (const ImageItem *item = m_photos->photo(index)) {
            const QUuid id = item->id;
            // The click goes through edit, so the design change reaches the other views and the
            // outlines here.
            m_model.edit([id](BuyState &s) { buyphotos::photoTapped(s, id); });
        }
    });
    connect(m_filterMenu, &FilterMenu::filterChanged, this,
        [this](const ChooseFilter &filter) { m_model.edit([&filter](BuyState &s) { s.photoFilter = filter; }); });

    // Only a change of the filter lists the photos afresh; any other change
    // of the designs only redraws the outlines, and only when they change.
    auto shown = std::make_shared<ChooseFilter>(m_model.state().photoFilter);
    connect(&m_model, &BuyModel::changed, this, [this, shown] {
        if (m_model.state().photoFilter != *shown) {
            *shown = m_model.state().photoFilter;
            showFilters();
            showContent();
        } else {
            m_photos->refreshHighlights();
        }
    });
    // A custom layout saved with fewer cells shows fewer photos.
    connect(&store, &ContentStore::customLayoutsChanged, m_photos, &BuyPhotosModel::refreshHighlights);
    connect(&store, &ContentStore::itemsChanged, this, [this] {
        showFilters(); // the chips count the photos per bucket
        showContent();
    });
    connect(&store, &ContentStore::itemsUpdated, this, [this](const QList<int> &rows) {
        // Rows changed in place are repainted where possible; a photo crossing the filter reloads
        // the whole list instead.
        if (!m_photos->update(rows))
            showContent();
    });
    // A line added, priced or removed lists the photos afresh only when it
    // changes what the not-ordered filter keeps.
    connect(&store, &ContentStore::cartChanged, this, [this] {
        if (m_photos->listChangesWithCart())
            showContent();
    });
    // A settings change refreshes only the menu and chips, which offer the studio's tags.
    connect(&store, &ContentStore::settingsChanged, this, &BuyPhotosPane::showFilters);
    // Both run once here so that the pane starts in step with the state.
    showFilters();
    showContent();
}

BucketChip *BuyPhotosPane::chip(std::optional<Decision> bucket) const
{
    for (BucketChip *c : m_chips) {
        // Matching compares optionals, so nullopt finds the All chip; null when no chip matches.
        if (c->bucket() == bucket)
            return c;
    }
    return nullptr;
}

QString BuyPhotosPane::emptyTitle() const
{
    // Gives an empty string while the grid is up, so a non-empty title means the empty page is
    // showing.
    return m_stack->currentIndex() == 0 ? m_emptyTitle->text() : QString();
}

void BuyPhotosPane::showFilters()
{
    const BuyState &s = m_model.state();
    // Only the studio's tags are offered here.
    m_filterMenu->setTags(m_store.settings().tags);
    m_filterMenu->setFilter(s.photoFilter);
    // Only the chip whose bucket equals the filter's bucket is selected.
    for (BucketChip *chip : m_chips)
        chip->setSelected(chip->bucket() == s.photoFilter.bucket);
}

void BuyPhotosPane::showContent()
{
    // The model is reloaded before the checks, so rowCount reflects the current filter.
    m_photos->reload();
    // An empty store is checked first, so it gets the import message rather than the one for a
    // filter that keeps nothing.
    if (m_store.items().empty()) {
        m_emptyTitle->setText(QStringLiteral("No images"));
        m_emptyMessage->setText(QStringLiteral("Import them in Show first."));
        m_stack->setCurrentIndex(0);
    } else if (m_photos->rowCount() == 0) {
        m_emptyTitle->setText(QStringLiteral("Nothing here"));
        m_emptyMessage->setText(QStringLiteral("No photos match this filter."));
        m_stack->setCurrentIndex(0);
    } else {
        m_stack->setCurrentIndex(1);
    }
}
