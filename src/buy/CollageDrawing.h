#pragma once

#include "MountStyle.h"
#include "RenderedCell.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QPainter;

// A collage or Wall Art piece: one frame and one mount board round all the
// cells, drawn at pointsPerInch. Cells keep their shapes; their own mount
// widths play no part here.
struct CollageDrawing
{
    QSizeF areaInches;
    double mountInches = 0;
    double frameWidthInches = 0;
    QImage frameSwatch; // null: no moulding, its width still counts
    std::vector<RenderedCell> cells;
    double pointsPerInch = 1;
    MountStyle mountStyle;

    // (area + 2 × mount + 2 × frame) × pointsPerInch.
    QSizeF size() const;
    // A cell's rectangle in points.
    QRectF cellRect(const RenderedCell &cell) const;

    void paint(QPainter &painter) const;
};

namespace collagedrawing {

// The outline of a shaped cell filling rect: a rounded rectangle of corner
// radius 0.12 × the shorter side, or the inscribed ellipse for "oval" and
// "circle" alike; the plain rectangle for "rectangle".
QPainterPath cellShapePath(CellShape shape, const QRectF &rect);
// Outline width of a shaped cell: 0.03 inch, at least half a point.
double cellOutlineWidth(double ppi);

} // namespace collagedrawing
