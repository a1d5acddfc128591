/*
 * A QListView in icon mode, laid out as a grid of square cells that widen to fill the viewport.
 * Each resize recomputes the cell side from the viewport width and, when it changes, sets the grid
 * size and emits cellSideChanged. Delete and Backspace become removeRequested, whose receiver
 * decides through the flag whether the key is consumed.
 */
#include "ShowGrid.h"

#include "platform/ActivationRedraw.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

ShowGrid::ShowGrid(QWidget *parent)
    : QListView(parent)
{
    // A sheet opening over the grid does not draw its cells again.
    activationredraw::skipRedrawsThatShowNothingNew(*this);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    // Laying out 200 items per batch keeps a large grid from being laid out all at once.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The side margins are cut by half a spacing because each grid slot already carries one
    // spacing beyond its cell.
    setViewportMargins(padding - spacing / 2, 0, padding - spacing / 2, padding);
    setSpacing(0);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; outline: 0; }"));
    verticalScrollBar()->setSingleStep(24);
}

int ShowGrid::cellSide(int viewportWidth)
{
    // Each grid slot is the cell plus one spacing, so columns sit 14 apart.
    const int columns = std::max(1, (viewportWidth) / (minimumCell + spacing));
    // The width is shared among the columns that fit, less one spacing each, and never drops below
    // minimumCell.
    return std::max(minimumCell, viewportWidth / columns - spacing);
}

int ShowGrid::cellSide() const
{
    return m_side;
}

void ShowGrid::updateGrid()
{
    const int side = cellSide(viewport()->width());
    // An invalid grid size means none has been set yet, so the first call always sets one even if
    // the side matches.
    if (side == m_side && gridSize().isValid())
        return;
    m_side = side;
    setGridSize(QSize(side + spacing, side + spacing));
    emit cellSideChanged(side);
}

void ShowGrid::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    updateGrid();
}

void ShowGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // The receiver sets handled through the reference; an unhandled key is ignored so it
        // travels on to the parent.
        bool handled = false;
        emit removeRequested(handled);
        if (handled)
            event->accept();
        else
            event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}
