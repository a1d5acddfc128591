/*
 * Draws a collage as one mount board with openings, shaped or rectangular, inside a single mitred
 * frame. The area in inches is inset by the mount plus the frame width on every side, and size and
 * cellRect share that inset. For example, an 8 × 10 in area with a 2 in mount and a 1 in frame at
 * 10 points per inch gives 140 × 160 points, with the cells offset by 30 points.
 */
#include "CollageDrawing.h"

#include "CroppedImage.h"
#include "MitredFrame.h"
#include "MountLayers.h"
#include "SoftShadows.h"

#include <QPainter>

#include <algorithm>

namespace collagedrawing {

QPainterPath cellShapePath(CellShape shape, const QRectF &rect)
{
    QPainterPath path;
    switch (shape) {
    case CellShape::rectangle:
        path.addRect(rect);
        break;
    case CellShape::rounded: {
        // Corner radius is 12% of the shorter side: a 100 × 60 rect gets a radius of 7.2.
        const double r = 0.12 * std::min(rect.width(), rect.height());
        path.addRoundedRect(rect, r, r);
        break;
    }
    case CellShape::oval:
    case CellShape::circle:
        path.addEllipse(rect);
        break;
    }
    return path;
}

double cellOutlineWidth(double ppi)
{
    // At 10 points per inch, 0.03 × 10 = 0.3, so the half-point floor applies; at 72 points per
    // inch the width is 2.16.
    return std::max(0.03 * ppi, 0.5);
}

} // namespace collagedrawing

QSizeF CollageDrawing::size() const
{
    const double k = pointsPerInch;
    const double border = 2 * mountInches + 2 * frameWidthInches;
    return { (areaInches.width() + border) * k, (areaInches.height() + border) * k };
}

QRectF CollageDrawing::cellRect(const RenderedCell &cell) const
{
    const double k = pointsPerInch;
    const double inset = (mountInches + frameWidthInches) * k;
    const double aw = areaInches.width() * k;
    const double ah = areaInches.height() * k;
    return { inset + cell.rect.x() * aw, inset + cell.rect.y() * ah, cell.rect.width() * aw, cell.rect.height() * ah };
}

void CollageDrawing::paint(QPainter &painter) const
{
    const double k = pointsPerInch;
    const double m = mountInches * k;
    const double f = frameWidthInches * k;
    const QSizeF area(areaInches.width() * k, areaInches.height() * k);
    // The board fills only inside the frame width. This leaves the frame's band to the moulding,
    // which is drawn last over it.
    painter.fillRect(QRectF(f, f, area.width() + 2 * m, area.height() + 2 * m), mountStyle.fill);

    for (const RenderedCell &cell : cells) {
        const QRectF r = cellRect(cell);
        // Rectangular cells get the bevelled reveal, the clipped photo, an inner shadow and the
        // keyline, in that order, so each later layer lies over the earlier ones.
        if (cell.shape == CellShape::rectangle) {
            mountlayers::paintMountReveal(painter, r, mountStyle, k);
            croppedimage::paintCroppedImage(painter, r, cell.image, cell.placement);
            softshadows::paintOpeningInnerShadow(painter, r, mountlayers::bevelDepth(k));
            mountlayers::paintMountKeyline(painter, r, mountStyle, k);
            continue;
        }
        const QPainterPath shape = collagedrawing::cellShapePath(cell.shape, r);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A faint dark fill marks the shaped opening before the photo is drawn into it.
        painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.06));
        croppedimage::paintCroppedImage(painter, r, cell.image, cell.placement, &shape);
        const QColor outline = mountStyle.keyline.value_or(QColor::fromRgbF(0, 0, 0, 0.18));
        painter.strokePath(shape, QPen(outline, collagedrawing::cellOutlineWidth(k)));
        painter.restore();
    }

    // Without a swatch no moulding is drawn, but size and cellRect still include frameWidthInches.
    if (!frameSwatch.isNull())
        mitredframe::paintMitredFrame(painter, frameSwatch, size(), f);
}
