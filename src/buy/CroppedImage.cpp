/*
 * Computes where a photo lands in its opening and paints it there, or paints a grey placeholder
 * with a photo symbol when there is no photo. photoRect is the shared geometry. paintCroppedImage
 * clips to the box or to a given shape, draws through that clip, and restores the painter state it
 * changed.
 */
#include "CroppedImage.h"

#include "platform/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace croppedimage {

QRectF photoRect(const QSizeF &box, const QSizeF &photo, const Placement &placement)
{
    if (!(photo.width() > 0) || !(photo.height() > 0))
        return {};
    // Cover scale is the larger of the two ratios, so the photo fills both sides. A 100 × 50 box
    // and a 200 × 200 photo give max(0.5, 0.25) = 0.5, a 100 × 100 image overflowing by 25 at top
    // and bottom.
    const double cover = std::max(box.width() / photo.width(), box.height() / photo.height());
    // A non-finite zoom falls back to 1, and zooms below 1 are raised to 1, so zoom never shrinks
    // the photo below the cover size.
    const double zoom = std::isfinite(placement.zoom) ? std::max(placement.zoom, 1.0) : 1.0;
    const double w = photo.width() * cover * zoom;
    const double h = photo.height() * cover * zoom;
    const double dx = std::isfinite(placement.offsetX) ? box.width() * placement.offsetX : 0;
    const double dy = std::isfinite(placement.offsetY) ? box.height() * placement.offsetY : 0;
    return { (box.width() - w) / 2 + dx, (box.height() - h) / 2 + dy, w, h };
}

QColor placeholderFill()
{
    return QColor::fromRgbF(0.86f, 0.86f, 0.86f);
}

} // namespace croppedimage

namespace {

void paintPlaceholder(QPainter &painter, const QRectF &box, const QPainterPath *shape)
{
    if (shape)
        painter.fillPath(*shape, croppedimage::placeholderFill());
    else
        painter.fillRect(box, croppedimage::placeholderFill());
    // The symbol grows with the opening, so a thumbnail looks like the large drawing.
    const double side = 0.25 * std::min(box.width(), box.height());
    // The symbol would be under 4 points when the shorter side is below 16, so only the fill is
    // drawn.
    if (side < 4)
        return;
    // The symbol's pixel ratio combines the device's ratio with the painter's scale, the square
    // root of the transform's determinant. At a ×2 transform on a 2× device, it renders at 4.
    const qreal dpr = (painter.device() ? painter.device()->devicePixelRatioF() : 1.0)
        * std::sqrt(std::abs(painter.worldTransform().determinant()));
    const int px = static_cast<int>(std::ceil(side));
    // An image, not a pixmap: cart pictures are drawn off the main thread.
    const QImage symbol = symbolicons::symbolImage(QStringLiteral("photo"), QColor::fromRgbF(0, 0, 0, 0.5), px, dpr);
    const QRectF target(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.drawImage(target, symbol, QRectF(symbol.rect()));
}

} // namespace

namespace croppedimage {

void paintCroppedImage(
    QPainter &painter, const QRectF &box, const QImage &photo, const Placement &placement, const QPainterPath *shape)
{
    // Zero, negative or NaN box sides paint nothing; the negated comparisons also catch NaN.
    if (!(box.width() > 0) || !(box.height() > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (shape)
        painter.setRenderHint(QPainter::Antialiasing);
    else
        painter.setClipRect(box, Qt::IntersectClip);
    const QRectF where = croppedimage::photoRect(box.size(), photo.size(), placement).translated(box.topLeft());
    // where is empty for a zero-sized photo too, so that case also shows the placeholder.
    if (photo.isNull() || where.isEmpty()) {
        paintPlaceholder(painter, box, shape);
    } else if (shape) {
        // A texture fill gives the shape's edge antialiasing that a clip would not.
        QBrush brush(photo);
        // The brush maps the photo's pixels onto where: it translates to that rectangle's corner,
        // then scales by its size over the photo's pixel size.
        brush.setTransform(QTransform::fromTranslate(where.x(), where.y())
                               .scale(where.width() / photo.width(), where.height() / photo.height()));
        painter.fillPath(*shape, brush);
    } else {
        painter.drawImage(where, photo);
    }
    painter.restore();
}

} // namespace croppedimage
