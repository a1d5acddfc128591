/*
 * Passes size and painting through to whichever drawing the ProductDrawing variant holds. On top
 * of that it renders a drawing to an off-screen image at a given scale, and finds the scale that
 * fits a size in inches into an area.
 */
#include "ProductDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace productdrawing {

QSizeF productDrawingSize(const ProductDrawing &view)
{
    return std::visit([](const auto &v) { return v.size(); }, view);
}

void paintProductDrawing(QPainter &painter, const ProductDrawing &view)
{
    std::visit([&painter](const auto &v) { v.paint(painter); }, view);
}

QImage renderProductDrawing(const ProductDrawing &view, double scale, qint64 maxPixels)
{
    const QSizeF size = productDrawingSize(view);
    const double w = std::ceil(size.width() * scale);
    const double h = std::ceil(size.height() * scale);
    // The negated comparisons also reject NaN. For example, a 100 by 50 point product at scale 2
    // needs 200 by 100 = 20000 pixels, well within the default limit.
    if (!(w >= 1) || !(h >= 1) || !(w * h <= static_cast<double>(maxPixels)))
        return {};
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    // With the pixel ratio set, the painter works in points, so the drawing paints at its own size
    // and fills the scaled pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintProductDrawing(painter, view);
    return image;
}

double fitPointsPerInch(const QSizeF &sizeInches, const QSizeF &area, double margin)
{
    const double w = area.width() - 2 * margin;
    const double h = area.height() - 2 * margin;
    if (!(sizeInches.width() > 0) || !(sizeInches.height() > 0) || !(w > 0) || !(h > 0))
        return 0;
    const double k = std::min(w / sizeInches.width(), h / sizeInches.height());
    // A non-finite ratio is reported as 0, the same as when nothing fits.
    return std::isfinite(k) ? k : 0;
}

} // namespace productdrawing
