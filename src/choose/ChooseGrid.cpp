/*
 * A QListView in icon mode that lays the model's photos out in wrapping columns of equal width and
 * turns raw mouse events into signals about photos. layoutColumns runs at construction and on
 * every resize, and sets the delegate's side and the grid slot. idAt maps a point to a photo only
 * inside the centred cell. A release on the cell that was pressed starts a single-shot timer of
 * the system double-click interval; only its timeout or applyPendingClick emits clicked. A double
 * click cancels that wait and swallows its own release.
 */
#include "ChooseGrid.h"

#include "ChooseCellDelegate.h"
#include "ChooseGridModel.h"

#include "platform/ActivationRedraw.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

ChooseGrid::ChooseGrid(ChooseGridModel &model, ThumbnailLoader &thumbnails, QWidget *parent)
    : QListView(parent)
    , m_model(model)
    , m_delegate(new ChooseCellDelegate(model, thumbnails, this))
{
    setObjectName(QStringLiteral("chooseGrid"));
    // A sheet opening over the grid does not draw its cells again.
    activationredraw::skipRedrawsThatShowNothingNew(*this);
    setModel(&model);
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    // Batched layout in batches of 200 lays out a large model in steps instead of all at once.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Half the gap around the viewport and half around each cell: 18 at the
    // edges, 18 between cells.
    setViewportMargins(gap / 2, gap / 2, gap / 2, gap / 2);
    verticalScrollBar()->setSingleStep(24);

    m_singleClick.setSingleShot(true);
    connect(&m_singleClick, &QTimer::timeout, this, &ChooseGrid::applyPendingClick);
    layoutColumns();
}

void ChooseGrid::applyPendingClick()
{
    m_singleClick.stop();
    // exchange clears the pending id before the emit, so a slot that calls applyPendingClick again
    // finds nothing, and a click is never told twice.
    const QUuid id = std::exchange(m_pending, QUuid());
    if (!id.isNull())
        emit clicked(id);
}

void ChooseGrid::layoutColumns()
{
    // The list lays out its rows as if the scroll bar were there.
    const int width = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) - 1;
    // Columns that fit at minimum width plus gap: 984 / 188 gives 5, and never fewer than 1.
    const int columns = std::max(1, width / (minimumColumnWidth + gap));
    // Each column takes an equal share: 984 / 5 = 196, so the cell side is 178. The max keeps a
    // single cramped column at 188.
    const int slot = std::max(minimumColumnWidth + gap, width / columns);
    m_delegate->setSide(slot - gap);
    const QSize cell = m_delegate->cellSize();
    setGridSize(QSize(slot, cell.height() + gap));
}

void ChooseGrid::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    layoutColumns();
}

QUuid ChooseGrid::idAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {};
    // The grid slot is wider than the cell: only the cell takes clicks.
    const QRect slot = visualRect(index);
    const QSize cell = m_delegate->cellSize();
    QRect rect(QPoint(), cell);
    // Centres the cell across the slot and aligns it to the slot's top, matching the horizontal
    // centre cellCentre uses.
    rect.moveTopLeft(QPoint(slot.x() + (slot.width() - cell.width()) / 2, slot.y()));
    return rect.contains(pos) ? m_model.itemAt(index.row()).id : QUuid();
}

QPoint ChooseGrid::cellCentre(const QUuid &id) const
{
    const int row = m_model.rowOf(id);
    if (row < 0)
        return {};
    const QRect slot = visualRect(m_model.index(row));
    // Vertically the point is half the delegate's side below the slot's top, not the middle of the
    // slot.
    return QPoint(slot.center().x(), slot.y() + m_delegate->side() / 2);
}

void ChooseGrid::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are accepted and ignored, so QListView's own press handling never runs.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_pressed = idAt(event->position().toPoint());
    // A press away from every cell drops a waiting click instead of letting it fire later.
    if (m_pressed.isNull()) {
        m_singleClick.stop();
        m_pending = {};
        emit backgroundClicked();
    }
    event->accept();
}

void ChooseGrid::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QUuid id = idAt(event->position().toPoint());
    const QUuid pressed = std::exchange(m_pressed, QUuid());
    // A release is a click only on the same cell as the press. The release that follows a double
    // click is swallowed, so it does not start a new wait.
    if (std::exchange(m_swallowRelease, false) || id.isNull() || id != pressed)
        return;
    m_pending = id;
    m_singleClick.start(QApplication::doubleClickInterval());
}

void ChooseGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QUuid id = idAt(event->position().toPoint());
    // The first click's wait is dropped, so a double click never also tells a single click.
    m_singleClick.stop();
    m_pending = {};
    if (id.isNull()) {
        emit backgroundClicked();
        return;
    }
    m_swallowRelease = true;
    emit doubleClicked(id);
}

void ChooseGrid::mouseMoveEvent(QMouseEvent *event)
{
    // No rubber band, no dragging.
    event->accept();
}

void ChooseGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // A waiting click is told before the menu, so whatever that click changes is already in place
    // when menuRequested goes out.
    applyPendingClick();
    const QUuid id = idAt(event->pos());
    if (!id.isNull())
        emit menuRequested(id, event->globalPos());
    event->accept();
}
