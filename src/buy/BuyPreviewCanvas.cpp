/*
 * Draws the Buy screen's product preview and turns clicks, drags and drops on it into edits of the
 * shared BuyModel. Every change goes through the model, and the model's changed signal brings
 * refresh back, which sizes the product, shows or hides the toolbar buttons and the crop popover
 * and restacks the child widgets over the canvas. The design studio is asked of the StudioSource
 * afresh at each use and never kept. Painting comes in three layers: the grey ground and shadow
 * here, the product in ProductPreview, and the drag highlight and frame numbers on the
 * mouse-transparent marks widget, painted through the event filter.
 */
#include "BuyPreviewCanvas.h"

#include "BuyModel.h"
#include "CropBar.h"
#include "DesignGeometry.h"
#include "PlacementEdits.h"
#include "PreviewLayout.h"
#include "SoftShadows.h"

#include "platform/DropOverlay.h"
#include "platform/Palette.h"
#include "platform/PopoverPlacement.h"
#include "platform/PopupAnchor.h"
#include "platform/SymbolIcons.h"

#include <QDragEnterEvent>
#include <QFrame>
#include <QLineF>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A floating control: a symbol at 13 points with 8 points of padding on a
// pale translucent circle, which is also all of it that takes a click.
class FloatingButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    // Only a point within the circle inscribed in the square counts, so a press in the transparent
    // corners is not taken by the button.
    bool hitButton(const QPoint &pos) const override
    {
        // The pixel's centre is measured against the radius: in the 29-point button the centre is
        // (14.5, 14.5), so pixel (0, 0) lies about 19.8 away and misses, while pixel (14, 0) lies
        // 14 away and hits.
        return QLineF(QRectF(rect()).center(), QPointF(pos) + QPointF(0.5, 0.5)).length() <= width() / 2.0;
    }
};

// The 29-point size is the 13-point symbol plus 8 points each side, and the 14px radius makes the
// painted circle match the hit circle.
QToolButton *floatingButton(const QString &symbol, const QString &help, QWidget *parent)
{
    auto *button = new FloatingButton(parent);
    button->setIcon(symbolicons::symbolIcon(symbol, QColor(40, 40, 40), 13));
    button->setIconSize(QSize(13, 13));
    button->setFixedSize(29, 29);
    button->setToolTip(help);
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 14px; background: rgba(255,255,255,190); }"
                                         "QToolButton:pressed { background: rgba(225,225,225,220); }"
                                         "QToolButton::menu-indicator { image: none; width: 0px; }"));
    return button;
}

// The palette's highlight colour serves as the accent of the drop sign, the drag wash and the
// frame badges.
QColor accentOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::Highlight);
}

// Every button of the toolbar has one place: a button that comes and goes
// leaves its space, so the others never move under the pointer.
void keepPlaceWhenHidden(QWidget *item)
{
    // sizePolicy returns a copy, so it must be changed and set back.
    QSizePolicy policy = item->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    item->setSizePolicy(policy);
}

} // namespace

BuyPreviewCanvas::BuyPreviewCanvas(BuyModel &model, StudioSource studio, QWidget *parent)
    : ProductPreview(parent)
    , m_model(model)
    , m_studio(std::move(studio))
{
    setMargin(previewlayout::margin);
    setMinimumPointsPerInch(1);
    setAcceptDrops(true);
    // Low enough that the design row below stays whole in the smallest window.
    setMinimumSize(200, 120);

    // The toolbar is not in a layout of the canvas; refresh pins it to the bottom-right corner by
    // hand.
    m_toolbar = new QWidget(this);
    auto *stack = m_toolbarStack = new QVBoxLayout(m_toolbar);
    stack->setContentsMargins(0, 0, 0, 4);
    stack->setSpacing(8);
    m_layoutButton = floatingButton(QStringLiteral("pencil"), QStringLiteral("Edit or duplicate this layout"), m_toolbar);
    m_layoutButton->setObjectName(QStringLiteral("layoutButton"));
    // The menu opens on the press itself; the button has no action of its own.
    m_layoutButton->setPopupMode(QToolButton::InstantPopup);
    m_layoutButton->setMenu(new QMenu(m_layoutButton));
    stack->addWidget(m_layoutButton, 0, Qt::AlignHCenter);
    // The crop button carries 12 points of padding of its own.
    m_cropSlot = new QWidget(m_toolbar);
    auto *cropPadding = new QVBoxLayout(m_cropSlot);
    // With 12 points each side around the 29-point button, the slot is 53 points square; the slot,
    // not the button, is what hides when there is nothing to crop.
    cropPadding->setContentsMargins(12, 12, 12, 12);
    m_cropButton = floatingButton(QStringLiteral("crop"), QStringLiteral("Crop — zoom this image in the frame"), m_cropSlot);
    m_cropButton->setObjectName(QStringLiteral("cropButton"));
    cropPadding->addWidget(m_cropButton);
    stack->addWidget(m_cropSlot, 0, Qt::AlignHCenter);
    keepPlaceWhenHidden(m_layoutButton);
    keepPlaceWhenHidden(m_cropSlot);

    // The drag-target highlight and the frame numbers lie above the drop
    // sign and below the toolbar.
    m_marks = new QWidget(this);
    // Presses pass through the marks to the canvas below, so pans and selection still work where
    // the highlight lies.
    m_marks->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_marks->installEventFilter(this);

    // A top-level popup, so it is placed in global coordinates in showCropPopover.
    m_cropPopover = new QFrame(this, Qt::Popup);
    m_cropPopover->setObjectName(QStringLiteral("cropPopover"));
    popupanchor::closeOnlyOnAnchorPress(m_cropPopover, m_cropButton);
    m_cropPopover->setFrameShape(QFrame::StyledPanel);
    auto *popoverRow = new QVBoxLayout(m_cropPopover);
    popoverRow->setContentsMargins(0, 0, 0, 0);
    m_cropBar = new CropBar(m_cropPopover);
    m_cropBar->setObjectName(QStringLiteral("cropBar"));
    popoverRow->addWidget(m_cropBar);

    // The button only flips the model's flag; refresh then opens or closes the popover, so the
    // flag and the popover stay in step.
    connect(
        m_cropButton, &QToolButton::clicked, this, [this] { m_model.edit([](BuyState &s) { s.showCropBar = !s.showCropBar; }); });
    // The filter hears the popover hide, however it was closed.
    m_cropPopover->installEventFilter(this);
    connect(m_cropBar, &CropBar::zoomChanged, this, [this](double zoom) {
        // The studio is fetched at the moment of the change so the edit uses the current layouts
        // and frames.
        const DesignStudio studio = m_studio();
        m_model.edit([&](BuyState &s) { placementedits::setZoom(s, studio, s.selectedCell, zoom); });
    });
    connect(m_cropBar, &CropBar::resetRequested, this, [this] {
        const DesignStudio studio = m_studio();
        m_model.edit([&](BuyState &s) { placementedits::resetPlacement(s, studio, s.selectedCell); });
    });
    connect(&m_model, &BuyModel::changed, this, &BuyPreviewCanvas::refresh);
    // A pan step repaints the canvas and the marks without the full refresh.
    connect(&m_model, &BuyModel::placementsMoved, this, [this] {
        update();
        m_marks->update();
    });
    refresh();
}

// m_header is a QPointer, so a deleted header is simply skipped by refresh.
void BuyPreviewCanvas::setHeader(QWidget *header)
{
    m_header = header;
    header->setParent(this);
    refresh();
}

// The layout button starts at index 0 and the crop slot at 1, so index 0 puts an item above both.
void BuyPreviewCanvas::insertToolbarItem(int index, QWidget *item)
{
    item->setParent(m_toolbar);
    keepPlaceWhenHidden(item);
    m_toolbarStack->insertWidget(index, item, 0, Qt::AlignHCenter);
    refresh();
}

QMenu *BuyPreviewCanvas::layoutMenu() const
{
    return m_layoutButton->menu();
}

QString BuyPreviewCanvas::dropHoverText() const
{
    const DesignStudio studio = m_studio();
    // One cell speaks of "the image", two or more of "a cell".
    return DesignGeometry(m_model.state().designs, studio).cellCount() == 1 ? QStringLiteral("Drop a photo onto the image")
                                                                            : QStringLiteral("Drop a photo onto a cell");
}

void BuyPreviewCanvas::refresh()
{
    const BuyState &state = m_model.state();
    const DesignStudio studio = m_studio();
    const DesignGeometry geometry(state.designs, studio);
    // The drawing function reads the model and the studio again when called, so the product is
    // drawn from the state at paint time, not from this refresh.
    setProduct(geometry.overallSizeInches(), [this](double p) {
        const DesignStudio now = m_studio();
        return DesignGeometry(m_model.state().designs, now).productDrawing(p);
    });

    const ProductKind kind = state.designs.currentKind();
    m_layoutButton->setVisible(kind == ProductKind::collage || kind == ProductKind::artPanel || kind == ProductKind::cluster);
    // Cropping needs a photo in the selected cell; an empty cell hides the crop slot.
    const bool canCrop = placementedits::placement(state.designs, state.selectedCell).imageID.has_value();
    m_cropSlot->setVisible(canCrop);
    m_cropBar->setZoom(placementedits::placement(state.designs, state.selectedCell).zoom);
    // The popover stays shut while the canvas is hidden, even with the flag set.
    showCropPopover(canCrop && state.showCropBar && isVisible());
    showDropOverlay(m_dropTargeted);
    m_toolbar->adjustSize();
    // adjustSize first, so the width and height used for the corner are those of the current
    // items.
    m_toolbar->move(width() - m_toolbar->width(), height() - m_toolbar->height());
    // The marks cover the whole canvas so their paint can reach any cell.
    m_marks->setGeometry(rect());
    // From the bottom: the drop sign, the marks, the header, the toolbar.
    m_marks->raise();
    if (m_header)
        m_header->raise();
    m_toolbar->raise();
    update();
    m_marks->update();
}

void BuyPreviewCanvas::showDropOverlay(bool show)
{
    // The pointer is dropped at once, so a new drag creates a fresh overlay while the old one
    // fades.
    if (!show) {
        // It fades out on its own and goes.
        if (m_dropOverlay)
            m_dropOverlay->dismiss();
        m_dropOverlay = nullptr;
        return;
    }
    if (!m_dropOverlay) {
        m_dropOverlay = new DropOverlay(dropHoverText(), accentOf(this), this);
        m_dropOverlay->coverParent();
        m_dropOverlay->setShown(true);
    }
    // The text is set on every call because the cell count, and so the wording, can change while
    // the sign shows.
    m_dropOverlay->setText(dropHoverText());
}

void BuyPreviewCanvas::showCropPopover(bool show)
{
    // Without this, each refresh would move an already open popover.
    if (show == m_cropPopover->isVisible())
        return;
    if (!show) {
        m_cropPopover->hide();
        return;
    }
    m_cropPopover->adjustSize();
    // The crop button's rectangle in global coordinates, the frame the top-level popup is placed
    // in.
    const QRect anchor(m_cropButton->mapToGlobal(QPoint(0, 0)), m_cropButton->size());
    m_cropPopover->move(popoverplacement::place(anchor, m_cropPopover->size(),
        popoverplacement::boundsFor(*this, m_cropPopover->size()), popoverplacement::Align::centre));
    m_cropPopover->show();
}

bool BuyPreviewCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_marks && event->type() == QEvent::Paint) {
        QPainter painter(m_marks);
        painter.setRenderHint(QPainter::Antialiasing);
        paintOverlays(painter, m_studio());
        // Returning true ends the event, so the marks' own empty paint does not run after the
        // overlays.
        return true;
    }
    // A click outside closes the popover; the state follows.
    if (watched == m_cropPopover && event->type() == QEvent::Hide && m_model.state().showCropBar)
        m_model.edit([](BuyState &s) { s.showCropBar = false; });
    // Hiding the popover because the selected cell lost its photo also clears the flag, so the bar
    // does not come back for the next cell with a photo. The flag check keeps a hide caused by the
    // flag itself from editing again.
    return ProductPreview::eventFilter(watched, event);
}

void BuyPreviewCanvas::paintEvent(QPaintEvent *event)
{
    const BuyState &state = m_model.state();
    const DesignStudio studio = m_studio();
    const DesignGeometry geometry(state.designs, studio);
    const QSizeF product = geometry.overallSizeInches();
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette::lightGrey());
        if (previewlayout::castsProductShadow(state.designs, studio)) {
            const double p = pointsPerInch();
            // The shadow's size is the product in inches times points per inch: 20 × 16 inches at
            // 10 points per inch gives 200 × 160 points.
            previewlayout::paintProductShadow(painter, QRectF(previewlayout::productOrigin(size(), product), product * p));
        }
    }
    ProductPreview::paintEvent(event);
}

void BuyPreviewCanvas::paintOverlays(QPainter &painter, const DesignStudio &studio)
{
    const BuyState &state = m_model.state();
    const QColor accent = accentOf(this);
    const std::vector<PreviewCell> cells = previewlayout::layout(state.designs, studio, size());
    // The swap target is washed only in the plain preview; in the room view it is not marked.
    if (m_pan.target && !state.selectedRoom) {
        for (const PreviewCell &cell : cells) {
            if (cell.index != *m_pan.target)
                continue;
            QPainterPath shape;
            shape.addRoundedRect(cell.rect, 4, 4);
            QColor wash = accent;
            wash.setAlphaF(0.18f);
            painter.fillPath(shape, wash);
            painter.save();
            painter.setClipPath(shape);
            painter.strokePath(shape, QPen(accent, 6)); // half of it falls inside: a 3-point inner border
            painter.restore();
            break;
        }
    }
    // Badges are drawn on every cell, only while the cluster's per-frame mount editor is open.
    if (state.showFrameMounts && state.designs.currentKind() == ProductKind::cluster) {
        for (const PreviewCell &cell : cells)
            buypreviewcanvas::paintFrameNumberBadge(painter, cell.index, cell.rect, accent);
    }
}

void BuyPreviewCanvas::resizeEvent(QResizeEvent *event)
{
    ProductPreview::resizeEvent(event);
    // The toolbar's corner and the marks' size depend on the new size.
    refresh();
}

void BuyPreviewCanvas::setDropTargeted(bool on)
{
    // Repeated enter or leave calls cost nothing.
    if (m_dropTargeted == on)
        return;
    m_dropTargeted = on;
    refresh(); // lays the sign under the marks, the header and the toolbar
}

void BuyPreviewCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag without text is left unaccepted and the sign stays off.
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    setDropTargeted(true);
}

void BuyPreviewCanvas::dragLeaveEvent(QDragLeaveEvent *event)
{
    ProductPreview::dragLeaveEvent(event);
    setDropTargeted(false);
}

void BuyPreviewCanvas::dropEvent(QDropEvent *event)
{
    setDropTargeted(false);
    // A drag carries one text item: the photo's id, nothing else.
    const QString text = event->mimeData()->text();
    // An empty text gives an empty list rather than one empty id.
    const QStringList texts = text.isEmpty() ? QStringList() : QStringList { text };
    const DesignStudio studio = m_studio();
    bool accepted = false;
    const QPointF at = event->position();
    // The edit reports whether dropPhoto placed the photo; only then is the proposed action
    // accepted, so the drag's source learns whether it landed.
    m_model.edit([&](BuyState &s) { accepted = placementedits::dropPhoto(s, studio, texts, at, size()); });
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void BuyPreviewCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return ProductPreview::mousePressEvent(event);
    // A set m_pressAt marks a pan in progress; moves without it go to the base class.
    m_pressAt = event->position();
    const DesignStudio studio = m_studio();
    const QPointF at = *m_pressAt;
    const QSizeF pane = size();
    // The press picks and selects the cell: every view hears of it.
    m_model.edit([&](BuyState &s) { placementedits::panChanged(s, m_pan, studio, pane, at, at); });
}

void BuyPreviewCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return ProductPreview::mouseMoveEvent(event);
    const DesignStudio studio = m_studio();
    const QPointF start = *m_pressAt;
    const QPointF at = event->position();
    const QSizeF pane = size();
    // The translation is measured from the press, not from the last move.
    m_model.movePlacements([&](BuyState &s) { placementedits::panChanged(s, m_pan, studio, pane, start, at); });
}

void BuyPreviewCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton)
        return ProductPreview::mouseReleaseEvent(event);
    // Cleared before the edit so later moves no longer pan.
    m_pressAt.reset();
    const DesignStudio studio = m_studio();
    m_model.edit([&](BuyState &s) { placementedits::panEnded(s, m_pan, studio); });
}

namespace buypreviewcanvas {

void paintFrameNumberBadge(QPainter &painter, int index, const QRectF &rect, const QColor &accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A 26-point circle centred on the cell.
    const QRectF circle(rect.center() - QPointF(13, 13), QSizeF(26, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 1.5-point pen so the white ring falls wholly within the accent circle.
    painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setWeight(QFont::ExtraBold); // heavy
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Numbers count from 1: cell index 0 shows "1".
    painter.drawText(circle, Qt::AlignCenter, QString::number(index + 1));
    painter.restore();
}

} // namespace buypreviewcanvas
