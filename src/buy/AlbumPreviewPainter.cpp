/*
 * Draws the album box preview from an AlbumPreviewGeometry built from the width alone. It paints
 * the drop shadow first, then the box fill, then the spine, divider and cover clipped to the
 * rounded inner panel, and last the optional ribbon. One routine serves both the on-screen preview
 * and an off-screen thumbnail at scale 2.
 */
#include "AlbumPreviewPainter.h"

#include "AlbumPreviewGeometry.h"
#include "SoftShadows.h"

#include "platform/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// With the 14-point margin on each side: (420 + 28) × 2 = 896 pixels wide, and (280 + 28) × 2 =
// 616 pixels high, the box being 420 × 2 / 3 = 280 points.
constexpr double thumbnailWidth = 420;
constexpr double thumbnailMargin = 14;

void fillArea(QPainter &painter, const QRectF &rect, const QColor &colour, const QImage &texture)
{
    // A null texture means the area gets the plain colour.
    if (texture.isNull()) {
        painter.fillRect(rect, colour);
        return;
    }
    // The texture repeats at its own size from the area's corner.
    painter.save();
    // Without this the tiles would line up with the painter's origin instead of the area's corner;
    // save/restore keeps the changed origin from reaching later fills.
    painter.setBrushOrigin(rect.topLeft());
    painter.fillRect(rect, QBrush(texture));
    painter.restore();
}

QPainterPath rounded(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

namespace albumpreviewpainter {

void paintAlbumPreview(QPainter &painter, QPointF origin, double width, const AlbumPreviewContent &content)
{
    const AlbumPreviewGeometry g(width);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(origin);

    // Painted before the box so the box covers the shadow's inner part.
    softshadows::paintDropShadow(painter, g.box, QColor(0, 0, 0, int(0.28 * 255)), g.shadowRadius, QPointF(0, g.shadowOffsetY));

    painter.save();
    // The clip gives a square texture fill the box's rounded corners; the restore drops it before
    // the inner panel sets its own clip.
    painter.setClipPath(rounded(g.box, g.boxRadius));
    fillArea(painter, g.box, content.boxColour, content.boxTexture);
    painter.restore();

    painter.save();
    painter.setClipPath(rounded(g.inner, g.innerRadius));
    fillArea(painter, g.spine, content.spineColour, content.spineTexture);
    painter.fillRect(g.divider, QColor(0, 0, 0, int(0.18 * 255)));
    // Narrows the rounded panel clip to the cover, so a scaled image that overflows is cut on both
    // edges.
    painter.setClipRect(g.cover, Qt::IntersectClip);
    if (!content.cover.isNull()) {
        // Fills the area with its aspect kept, centred, the overflow cut.
        const QSizeF size = QSizeF(content.cover.size()).scaled(g.cover.size(), Qt::KeepAspectRatioByExpanding);
        // Example: a 100 × 80 cover area and a 200 × 100 image scale to 160 × 80, placed 30 points
        // past each side, which the clip cuts.
        const QRectF target(g.cover.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, content.cover);
    } else {
        painter.fillRect(g.cover, QColor(255, 255, 255, int(0.12 * 255)));
        // Kept at least 1 so the symbol image is never requested at size zero.
        const int side = std::max(1, int(g.placeholderSymbolSize));
        // The symbol is rendered at the device's pixel ratio so it stays sharp, and at 1.0 when
        // the painter has no device.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // An image, not a pixmap: the cart line's picture is drawn off the main thread.
        const QImage symbol = symbolicons::symbolImage(QStringLiteral("photo"), QColor(255, 255, 255, 128), side, ratio);
        // The source rectangle is the whole image, so the higher-resolution symbol is drawn into
        // side × side points.
        painter.drawImage(
            QRectF(g.cover.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), symbol, QRectF(symbol.rect()));
    }
    painter.restore();

    if (content.showRibbon) {
        softshadows::paintDropShadow(painter, g.ribbon, QColor(0, 0, 0, int(0.2 * 255)), 1, QPointF(-1, 0));
        painter.fillRect(g.ribbon, content.ribbonColour);
        painter.setPen(QPen(QColor(0, 0, 0, int(0.12 * 255)), 0.5));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the 0.5 pen width so the outline lies inside the ribbon.
        painter.drawRect(g.ribbon.adjusted(0.25, 0.25, -0.25, -0.25));
    }
    // Undoes the translation and render hints for the caller.
    painter.restore();
}

QImage renderAlbumThumbnail(const AlbumPreviewContent &content)
{
    const AlbumPreviewGeometry g(thumbnailWidth);
    const QSizeF points(g.box.width() + 2 * thumbnailMargin, g.box.height() + 2 * thumbnailMargin);
    QImage image((points * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A ratio of 2 lets the painting work in points on the doubled pixel grid.
    image.setDevicePixelRatio(2);
    // The ground is filled first, since a new QImage's pixels are uninitialised.
    image.fill(QColor(0x1E, 0x1E, 0x1E));
    QPainter painter(&image);
    paintAlbumPreview(painter, QPointF(thumbnailMargin, thumbnailMargin), thumbnailWidth, content);
    painter.end();
    return image;
}

} // namespace albumpreviewpainter
