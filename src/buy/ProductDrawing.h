#pragma once

#include "ClusterDrawing.h"
#include "CollageDrawing.h"
#include "FlatProductDrawing.h"
#include "FramedAssemblyDrawing.h"

#include <QImage>
#include <QSizeF>

#include <variant>

class QPainter;

// The drawing of any product of the Buy screen. The preview, the customer
// display, cart thumbnails, comparison pictures and documents all draw
// through these, at their own points per inch.
using ProductDrawing = std::variant<FramedAssemblyDrawing, CollageDrawing, ClusterDrawing, FlatProductDrawing>;

namespace productdrawing {

// Size in points.
QSizeF productDrawingSize(const ProductDrawing &view);
// The factor that fits sizeInches into area less margin on each side; 0
// when nothing fits.
double fitPointsPerInch(const QSizeF &sizeInches, const QSizeF &area, double margin);
// Draws the product with its top-left corner at the painter's origin.
void paintProductDrawing(QPainter &painter, const ProductDrawing &view);
// The product drawn off screen at scale pixels per point on a transparent
// background; the image carries that device pixel ratio. A null image when the
// product has no area or would exceed maxPixels.
QImage renderProductDrawing(const ProductDrawing &view, double scale = 2, qint64 maxPixels = 64LL * 1024 * 1024);

} // namespace productdrawing
