/*
 * Draws a picture frame from a photo of moulding, one side at a time. For each side, copies of the
 * swatch are tiled into an off-screen strip at device density. That strip then fills a trapezoid
 * whose ends are cut on 45° diagonals. borderWidth, tileLength, sides and tiles compute the
 * geometry that paintMitredFrame uses.
 */
#include "MitredFrame.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace mitredframe {

double borderWidth(double requested)
{
    return std::max(requested, 1.0);
}

double tileLength(const QSizeF &swatch, double border)
{
    const double shortSide = std::min(swatch.width(), swatch.height());
    if (!(shortSide > 0))
        return 0;
    // e.g. a 400×100 swatch on a 20-point border gives tiles 80 points long.
    return border * std::max(swatch.width(), swatch.height()) / shortSide;
}

std::array<Side, 4> sides(const QSizeF &outer)
{
    const double w = outer.width();
    const double h = outer.height();
    // Each side starts at a corner and runs clockwise: top from top-left at 0°, right from
    // top-right at 90°, bottom from bottom-right at 180°, left from bottom-left at 270°. Rotating
    // the axes this way keeps y pointing into the frame on all four sides.
    return { { { 0, { 0, 0 }, w }, { 90, { w, 0 }, h }, { 180, { w, h }, w }, { 270, { 0, h }, h } } };
}

std::vector<Tile> tiles(double sideLength, double tileLength)
{
    std::vector<Tile> out;
    if (!(sideLength > 0) || !(tileLength > 0))
        return out;
    int i = 0;
    // Each start is worked out from the index, not added step by step, so the starts do not drift.
    // The last tile may run past the side's end. e.g. side 200 and tile 80 give starts 0, 80 and
    // 160, each drawn from x − 0.75 over 81.5 points.
    for (double p = 0; p < sideLength; p = ++i * tileLength)
        out.push_back({ p - tileOverlap, tileLength + 2 * tileOverlap, i % 2 == 1 });
    return out;
}

} // namespace mitredframe

namespace {

// Device pixels per point: the device pixel ratio times the world transform's linear scale, which
// is the square root of its determinant's size. e.g. a 2× world scale on a 2× display gives 2 × 2
// = 4.
double deviceScale(const QPainter &painter)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return dpr * std::sqrt(std::abs(painter.worldTransform().determinant()));
}

} // namespace

namespace mitredframe {

void paintMitredFrame(QPainter &painter, const QImage &swatch, const QSizeF &outerSize, double borderWidth)
{
    using namespace mitredframe;
    // The border is raised to at least 1 point before the tile length is derived from it, so tiles
    // and mitres agree.
    const double b = mitredframe::borderWidth(borderWidth);
    const double t = tileLength(swatch.size(), b);
    if (swatch.isNull() || !(t > 0))
        return;
    // Each side is laid out in an image and then filled into its mitred
    // strip as a texture, so the mitres are antialiased. The image has the
    // device's density, but never more than the swatch has across the
    // moulding: more pixels would add nothing (a print at 1200 dpi would
    // otherwise ask for strips of hundreds of megabytes).
    const double swatchDensity = std::min(swatch.width(), swatch.height()) / b;
    // e.g. a swatch with a short side of 100 px on a 20-point border has density 5, so a device
    // scale of 8 is clamped to 5. The floor of 0.01 keeps pixel sizes positive.
    const double s = std::clamp(deviceScale(painter), 0.01, std::max(1.0, swatchDensity));
    const QSize tilePx(
        std::max(1, static_cast<int>(std::ceil((t + 2 * tileOverlap) * s))), std::max(1, static_cast<int>(std::ceil(b * s))));
    // The swatch is flipped top to bottom once and scaled to one tile's pixel size. The left-right
    // mirrored copy serves odd tiles, so each pair of neighbouring tiles meets edge to matching
    // edge.
    const QImage flipped = swatch.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               .mirrored(false, true)
                               .scaled(tilePx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage mirroredTile = flipped.mirrored(true, false);

    for (const Side &side : sides(outerSize)) {
        const std::vector<Tile> laid = tiles(side.length, t);
        if (laid.empty())
            continue;
        // The strip spans the side's length in pixels plus one spare column, and stays transparent
        // wherever no tile lands.
        QImage strip(
            std::max(1, static_cast<int>(std::ceil(side.length * s)) + 1), tilePx.height(), QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        {
            QPainter p(&strip);
            for (const Tile &tile : laid)
                p.drawImage(QPointF(tile.x * s, 0), tile.mirrored ? mirroredTile : flipped);
        }
        const double l = side.length;
        // The side's trapezoid: full length along the outer edge, shortened by b at each end along
        // the inner edge, so neighbouring sides meet on diagonals at the corners and the tile
        // overrun past l is cut off.
        const QPolygonF mitre({ { 0, 0 }, { l, 0 }, { l - b, b }, { b, b } });
        QBrush texture(strip);
        // Maps strip pixels back to points: x by 1/s, and y so that the strip's pixel height spans
        // exactly b.
        texture.setTransform(QTransform::fromScale(1 / s, b / tilePx.height()));
        // Save and restore keep each side's translation, rotation, hints and brush from reaching
        // the next side or the caller.
        painter.save();
        painter.translate(side.origin);
        painter.rotate(side.angle);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(texture);
        painter.drawPolygon(mitre);
        painter.restore();
    }
}

} // namespace mitredframe
