/*
 * Lays out the album preview's rectangles from one width, each measure a fraction of it, so the
 * drawing scales as a whole.
 */
#include "AlbumPreviewGeometry.h"

AlbumPreviewGeometry::AlbumPreviewGeometry(double width)
{
    const double w = width;
    // A 3:2 box: width 300 gives height 200.
    const double h = w * 2.0 / 3.0;
    box = QRectF(0, 0, w, h);
    boxRadius = 0.012 * w;
    // At width 300 the inset is 13.5, leaving an inner area of 273 by 173.
    const double inset = 0.045 * w;
    inner = box.adjusted(inset, inset, -inset, -inset);
    innerRadius = 0.6 * boxRadius;
    // From the left of the inner area: a spine 15 wide at width 300, a 1-point divider, then the
    // cover fills the rest, 257 wide.
    spine = QRectF(inner.left(), inner.top(), 0.05 * w, inner.height());
    divider = QRectF(spine.right(), inner.top(), 1, inner.height());
    cover = QRectF(divider.right(), inner.top(), inner.right() - divider.right(), inner.height());
    const QSizeF ribbonSize(0.1 * w, 0.05 * w);
    // Flush with the box's right edge and vertically centred: 30 by 15 at (270, 92.5) for width
    // 300.
    ribbon = QRectF(QPointF(w - ribbonSize.width(), (h - ribbonSize.height()) / 2), ribbonSize);
    placeholderSymbolSize = 0.18 * h;
    shadowRadius = 0.025 * w;
    shadowOffsetY = 0.01 * w;
}
