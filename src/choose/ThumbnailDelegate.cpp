/*
 * Paints each grid item as a square thumbnail cell. It asks the cell callback for the
 * ThumbnailDrawing of the index, fetches a cell-sized, corner-rounded image from the loader at the
 * painter's pixel ratio, lets the drawing paint it, and then adds the selection border. The corner
 * radius, border and cell size come from the container's setters, not from the model.
 */
#include "ThumbnailDelegate.h"

#include "ThumbnailLoader.h"

#include <QPainter>

ThumbnailDelegate::ThumbnailDelegate(ThumbnailLoader &loader, CellFor cellFor, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_loader(loader)
    , m_cellFor(std::move(cellFor))
{
}

void ThumbnailDelegate::setSelectionBorder(const QColor &colour, qreal width)
{
    m_selectionColour = colour;
    m_selectionWidth = width;
}

void ThumbnailDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThumbnailDrawing cell = m_cellFor(index);
    // A square cell at the top left of the item's place.
    const qreal side = std::min(option.rect.width(), option.rect.height());
    const QRectF rect(option.rect.topLeft(), QSizeF(side, side));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A painter with no device falls back to ratio 1. The ratio makes the loader cut the image to
    // physical pixels, so the drawing can copy it as ready-made.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage image = m_loader.image(cell.item.thumbnailPath, rect.size().toSize(), ratio, m_cornerRadius);
    cell.paint(*painter, rect, image, m_cornerRadius);
    if ((option.state & QStyle::State_Selected) && m_selectionWidth > 0) {
        // The pen straddles its path, so insetting by half the width keeps the whole border inside
        // the cell. A 2-pixel border insets by 1, and its radius shrinks by 1 so it follows the
        // photo's rounded corners.
        const qreal half = m_selectionWidth / 2;
        painter->setPen(QPen(m_selectionColour, m_selectionWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(rect.adjusted(half, half, -half, -half), m_cornerRadius - half, m_cornerRadius - half);
    }
    painter->restore();
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_cellSize;
}
