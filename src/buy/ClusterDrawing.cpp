/*
 * Draws each cell as its own framed unit, placed at the cell's fraction of the area, with a drop
 * shadow under it. cellRect scales the cell's unit rectangle by the area in points, and unit
 * builds the framed unit for that rectangle's size.
 */
#include "ClusterDrawing.h"

#include "SoftShadows.h"

#include <QPainter>

QSizeF ClusterDrawing::size() const
{
    return { areaInches.width() * pointsPerInch, areaInches.height() * pointsPerInch };
}

QRectF ClusterDrawing::cellRect(const RenderedCell &cell) const
{
    const QSizeF a = size();
    return { cell.rect.x() * a.width(), cell.rect.y() * a.height(), cell.rect.width() * a.width(),
        cell.rect.height() * a.height() };
}

FramedUnitDrawing ClusterDrawing::unit(const RenderedCell &cell) const
{
    const double k = pointsPerInch;
    // A cell's own mount width overrides the shared mountInches when the cell has one; both are
    // converted to points by k.
    return FramedUnitDrawing { cellRect(cell).size(), frameWidthInches * k, cell.mountInches.value_or(mountInches) * k,
        frameSwatch, cell.image, cell.placement, mountStyle, k };
}

void ClusterDrawing::paint(QPainter &painter) const
{
    for (const RenderedCell &cell : cells) {
        const FramedUnitDrawing framed = unit(cell);
        const QRectF r = cellRect(cell);
        // The shadow follows what the unit covers: the moulding when it is
        // drawn, else only the mount board.
        const QRectF body = framed.frameSwatch.isNull() ? framed.innerRect() : QRectF(QPointF(), framed.outer);
        painter.save();
        painter.translate(r.topLeft());
        softshadows::paintDropShadow(painter, body, QColor::fromRgbF(0, 0, 0, 0.25), shadowRadius(), QPointF(0, 2));
        framed.paint(painter);
        painter.restore();
    }
}
