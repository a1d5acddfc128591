/*
 * Lays out one framed picture in points and paints its layers back to front. The inner board is
 * the outer size less the frame, and the photo opening is the board less the mount; both are
 * centred. Each is reduced by twice its width per axis, so a frame or mount that is too wide
 * shrinks the rectangle to zero size rather than a negative one.
 */
#include "FramedUnitDrawing.h"

#include "CroppedImage.h"
#include "MitredFrame.h"
#include "MountLayers.h"
#include "SoftShadows.h"

#include <QPainter>

#include <algorithm>

namespace {

// The w×h rectangle sharing the outer size's centre; e.g. outer 100×80 with w 60 and h 40 gives x
// 20, y 20.
QRectF centred(const QSizeF &outer, double w, double h)
{
    return { (outer.width() - w) / 2, (outer.height() - h) / 2, w, h };
}

} // namespace

QRectF FramedUnitDrawing::innerRect() const
{
    return centred(outer, std::max(outer.width() - 2 * frameWidth, 0.0), std::max(outer.height() - 2 * frameWidth, 0.0));
}

QRectF FramedUnitDrawing::openingRect() const
{
    const QRectF inner = innerRect();
    return centred(outer, std::max(inner.width() - 2 * mount, 0.0), std::max(inner.height() - 2 * mount, 0.0));
}

void FramedUnitDrawing::paint(QPainter &painter) const
{
    const QRectF inner = innerRect();
    // The layers are painted in order: board fill, the optional under-board, the photo, the bevel
    // shadow over the photo's edge, the keyline, and the frame last so its moulding covers the
    // board's outer edges.
    const QRectF opening = openingRect();
    painter.fillRect(inner, mountStyle.fill);
    mountlayers::paintMountReveal(painter, opening, mountStyle, ppi);
    croppedimage::paintCroppedImage(painter, opening, image, placement);
    softshadows::paintOpeningInnerShadow(painter, opening, mountlayers::bevelDepth(ppi));
    mountlayers::paintMountKeyline(painter, opening, mountStyle, ppi);
    // With a null swatch no moulding is drawn, but frameWidth has already shrunk the inner board.
    if (!frameSwatch.isNull())
        mitredframe::paintMitredFrame(painter, frameSwatch, outer, frameWidth);
}
