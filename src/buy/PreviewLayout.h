#pragma once

#include "BuyDesigns.h"
#include "DesignStudio.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

// One cell of the active design in the preview pane's points: its index in
// the design's resolved cells and its photo area (a collage or Wall Art
// opening, or a whole framed unit of a cluster).
struct PreviewCell
{
    int index = 0;
    QRectF rect;

    bool operator==(const PreviewCell &) const = default;
};

namespace previewlayout {

// Points free on each side of the product in the preview.
inline constexpr double margin = 28;

// The factor that fits the product into the pane with the margin free on
// each side, never below 1.
double pointsPerInch(const QSizeF &pane, const QSizeF &productInches);
// The top-left corner of the centred product.
QPointF productOrigin(const QSizeF &pane, const QSizeF &productInches);
// The cells of the active design in pane points; empty for single, print and canvas.
std::vector<PreviewCell> layout(const BuyDesigns &designs, const DesignStudio &studio, const QSizeF &pane);
// The first cell whose rectangle holds the point.
std::optional<int> cellAt(const std::vector<PreviewCell> &cells, const QPointF &point);

// Whether the product casts one shadow under its whole outline: not a
// cluster, whose frames cast their own, nor a Wall Art on a clear ground.
bool castsProductShadow(const BuyDesigns &designs, const DesignStudio &studio);
// That shadow, under the product drawn at `drawn`: the preview's and the room view's.
void paintProductShadow(QPainter &painter, const QRectF &drawn);

} // namespace previewlayout
