/*
 * Sizes and paints the mount details round one photo opening; each width is an inch length times
 * ppi. FramedUnitDrawing paints the under-board before the photo and the keyline after it. Each
 * paint function returns at once when the style asks for none.
 */
#include "MountLayers.h"

#include "SoftShadows.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace mountlayers {

double bevelDepth(double ppi)
{
    // e.g. at 72 ppi, 0.06 inch is 4.32 points; at 10 ppi, 0.6 is raised to the floor of 1.
    return std::max(0.06 * ppi, 1.0);
}

double revealWidth(double ppi)
{
    return 0.3 * ppi;
}

double revealBevelDepth(double ppi)
{
    return std::max(0.05 * ppi, 1.0);
}

double keylineWidth(double ppi)
{
    return std::max(0.06 * ppi, 1.0);
}

QRectF revealRect(const QRectF &opening, double ppi)
{
    const double r = revealWidth(ppi);
    return opening.adjusted(-r, -r, r, r);
}

QRectF keylineRect(const QRectF &opening, double ppi)
{
    const double w = keylineWidth(ppi);
    return opening.adjusted(-w, -w, w, w);
}

void paintMountReveal(QPainter &painter, const QRectF &opening, const MountStyle &style, double ppi)
{
    if (!style.isDouble)
        return;
    const QRectF board = mountlayers::revealRect(opening, ppi);
    painter.fillRect(board, QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    softshadows::paintOpeningInnerShadow(painter, board, mountlayers::revealBevelDepth(ppi));
}

void paintMountKeyline(QPainter &painter, const QRectF &opening, const MountStyle &style, double ppi)
{
    if (!style.keyline)
        return;
    QPainterPath ring;
    // With odd-even fill, the opening added as a second rectangle leaves a hole, so only the ring
    // between the two edges is painted. An empty opening adds no hole, and the keyline rectangle
    // fills solid.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(mountlayers::keylineRect(opening, ppi));
    if (opening.width() > 0 && opening.height() > 0)
        ring.addRect(opening);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ring, *style.keyline);
    painter.restore();
}

} // namespace mountlayers
