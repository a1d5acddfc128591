/*
 * Paints blurred shadows in device pixels: each function maps its rectangle through the painter's
 * world transform and pixel ratio, rounds it to whole pixels, and draws under a DevicePixels
 * guard. Large boxes are drawn from a small tile cut into nine pieces, and smaller ones from one
 * blurred image of their full size. Shape shadows are made by shapeShadow, at the sizes from
 * shadowPixels and shadowBlurPixels, and drawn later by paintShapeShadow.
 */
#include "SoftShadows.h"

#include "ImageBlur.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Painter points to device pixels, assuming no rotation.
QTransform deviceTransform(const QPainter &painter)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return painter.worldTransform() * QTransform::fromScale(dpr, dpr);
}

double deviceScale(const QTransform &t)
{
    // The square root of the area scale: a uniform scale s has determinant s², so world scale 2 at
    // ratio 1.5 gives 3.
    return std::sqrt(std::abs(t.determinant()));
}

// Draws in device pixels until destroyed.
class DevicePixels
{
public:
    explicit DevicePixels(QPainter &painter)
        : m_painter(painter)
    {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        painter.save();
        // Replaces the world transform, translation included, so coordinates given while this
        // guard lives are absolute device pixels, as deviceTransform maps them.
        painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    ~DevicePixels() { m_painter.restore(); }
    DevicePixels(const DevicePixels &) = delete;
    DevicePixels &operator=(const DevicePixels &) = delete;

private:
    QPainter &m_painter;
};

QRect pixelRect(const QRectF &r)
{
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    const int right = static_cast<int>(std::lround(r.right()));
    const int bottom = static_cast<int>(std::lround(r.bottom()));
    // Each edge is rounded on its own, with right and bottom exclusive, so rects that share an
    // edge meet exactly: left 0.4 and right 10.6 give pixels 0 to 10.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Draws tile into target, both in device pixels: the corners unscaled, the
// edges and the centre stretched from the tile's middle row and column.
void drawNinePatch(QPainter &painter, const QRect &target, const QImage &tile, int corner, bool withCentre)
{
    const int c = corner;
    // The tile is 2 × corner + 1 square: corner 5 with an 11-pixel tile takes source columns 0–4,
    // 5 and 6–10 into target widths 5, width − 10 and 5.
    const int mid = c; // the one middle row and column
    const int xs[4] = { target.left(), target.left() + c, target.right() + 1 - c, target.right() + 1 };
    const int ys[4] = { target.top(), target.top() + c, target.bottom() + 1 - c, target.bottom() + 1 };
    const int sx[4] = { 0, c, mid + 1, tile.width() };
    const int sy[4] = { 0, c, mid + 1, tile.height() };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !withCentre)
                continue;
            const QRect dst(QPoint(xs[col], ys[row]), QPoint(xs[col + 1] - 1, ys[row + 1] - 1));
            const QRect src(QPoint(sx[col], sy[row]), QPoint(sx[col + 1] - 1, sy[row + 1] - 1));
            if (dst.isEmpty() || src.isEmpty())
                continue;
            painter.drawImage(dst, tile, src);
        }
    }
}

QImage transparentImage(int w, int h)
{
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The blurred outline of a box of w × h pixels, cropped to the box.
QImage innerShadowImage(int w, int h, double strokePx, double blurPx, int margin)
{
    // The stroke is centred on the box edge; the margin holds its outer half and its blur, and the
    // crop keeps only the inner half.
    QImage image = transparentImage(w + 2 * margin, h + 2 * margin);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgbF(0, 0, 0, 0.5), strokePx, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(margin, margin, w, h));
    }
    imageblur::blurImage(image, blurPx);
    return image.copy(margin, margin, w, h);
}

// The blurred fill of a rectangle inset by margin in an image of w × h pixels.
QImage dropShadowImage(int w, int h, const QColor &colour, double blurPx, int margin)
{
    QImage image = transparentImage(w, h);
    {
        QPainter p(&image);
        p.fillRect(QRect(margin, margin, w - 2 * margin, h - 2 * margin), colour);
    }
    imageblur::blurImage(image, blurPx);
    return image;
}

} // namespace

namespace softshadows {

void paintOpeningInnerShadow(QPainter &painter, const QRectF &box, double depth)
{
    if (!(box.width() > 0) || !(box.height() > 0) || !(depth > 0))
        return;
    const QTransform toDevice = deviceTransform(painter);
    const double s = deviceScale(toDevice);
    const QRect target = pixelRect(toDevice.mapRect(box));
    if (target.isEmpty())
        return;
    // Twice the depth, so the half of the stroke inside the box is depth wide in device pixels.
    const double strokePx = 2 * depth * s;
    const double blurPx = 0.9 * depth * s;
    // How far the blurred band reaches into the box, and beyond its edge.
    const int reach = static_cast<int>(std::ceil(depth * s + 1.5 * blurPx)) + 1;
    {
        DevicePixels device(painter);
        painter.setClipRect(target);
        // Depth 4 at scale 2 gives stroke 16, blur 7.2, reach ceil(8 + 10.8) + 1 = 20 and a
        // 41-pixel tile, drawn without its centre since the band reaches only 20 pixels in.
        const int tileSide = 2 * reach + 1;
        if (target.width() > tileSide && target.height() > tileSide) {
            const QImage tile = innerShadowImage(tileSide, tileSide, strokePx, blurPx, reach);
            drawNinePatch(painter, target, tile, reach, false);
        } else {
            // A box no wider or no taller than the tile gets its whole shadow blurred at full
            // size.
            painter.drawImage(target.topLeft(), innerShadowImage(target.width(), target.height(), strokePx, blurPx, reach));
        }
    }

    // Back in points with the caller's transform restored, clipped to the box.
    painter.save();
    painter.setClipRect(box);
    const QRectF band(box.left(), box.top(), box.width(), 2.2 * depth);
    QLinearGradient fade(band.topLeft(), band.bottomLeft());
    fade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.28));
    fade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.fillRect(band, fade);
    painter.restore();
}

void paintDropShadow(QPainter &painter, const QRectF &rect, const QColor &colour, double radius, QPointF offset)
{
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return;
    const QTransform toDevice = deviceTransform(painter);
    const double s = deviceScale(toDevice);
    const double blurPx = std::max(radius, 0.0) * s;
    // 1.5 × the blur radius plus one pixel holds the blur's spread; a negative radius leaves a
    // one-pixel margin.
    const int margin = static_cast<int>(std::ceil(1.5 * blurPx)) + 1;
    const QRect body = pixelRect(toDevice.mapRect(rect.translated(offset)));
    if (body.isEmpty())
        return;
    const QRect target = body.adjusted(-margin, -margin, margin, margin);
    DevicePixels device(painter);
    // A corner spans the margin outside the body and as much again inside it, past the blur, so
    // the stretched middle is full colour: radius 6 at scale 2 gives margin 19, corner 38 and tile
    // 77.
    const int corner = 2 * margin;
    const int tileSide = 2 * corner + 1;
    if (target.width() > tileSide && target.height() > tileSide) {
        drawNinePatch(painter, target, dropShadowImage(tileSide, tileSide, colour, blurPx, margin), corner, true);
    } else {
        painter.drawImage(target.topLeft(), dropShadowImage(target.width(), target.height(), colour, blurPx, margin));
    }
}

QImage shapeShadow(const QImage &image, const QSize &pixels, const QColor &colour, double blurPx)
{
    if (image.isNull() || pixels.isEmpty())
        return {};
    const int margin = static_cast<int>(std::ceil(1.5 * std::max(blurPx, 0.0))) + 1;
    QImage shadow = transparentImage(pixels.width() + 2 * margin, pixels.height() + 2 * margin);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaled to pixels inside the margin, so the image is pixels plus 2 × margin each way.
        p.drawImage(QRect(QPoint(margin, margin), pixels), image);
        // Only the coverage counts: every covered pixel takes the colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), colour);
    }
    imageblur::blurImage(shadow, blurPx);
    return shadow;
}

void paintShapeShadow(QPainter &painter, const QImage &shadow, const QRectF &rect, QPointF offset)
{
    if (shadow.isNull() || !(rect.width() > 0) || !(rect.height() > 0))
        return;
    const QTransform toDevice = deviceTransform(painter);
    const QRect body = pixelRect(toDevice.mapRect(rect.translated(offset)));
    if (body.isEmpty())
        return;
    // Half the size difference is shapeShadow's margin when the shadow was made at the body's
    // size, which centres the shadow on the body.
    const QSize margin((shadow.width() - body.width()) / 2, (shadow.height() - body.height()) / 2);
    DevicePixels device(painter);
    painter.drawImage(body.topLeft() - QPoint(margin.width(), margin.height()), shadow);
}

QSize shadowPixels(const QPainter &painter, const QRectF &rect)
{
    // Rounded as paintShapeShadow rounds its body, so a shadow made at this size fits it.
    return pixelRect(deviceTransform(painter).mapRect(rect)).size();
}

double shadowBlurPixels(const QPainter &painter, double radius)
{
    return std::max(radius, 0.0) * deviceScale(deviceTransform(painter));
}

} // namespace softshadows
