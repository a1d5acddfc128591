/*
 * Turns a layout's proportions into positions in widget points. canvasAspect yields the
 * width-to-height ratio that fitCanvas uses to size and centre the canvas. The resulting geometry
 * then places each box's drawn frame, the box's eight handles and the bars on the canvas sides.
 * Everything is recomputed from the sizes passed in, so nothing here keeps state between calls.
 */
#include "CanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace canvasgeometry {

double canvasAspect(const CustomLayout &layout)
{
    // A zero height would divide by zero, so a square canvas is used instead.
    if (layout.aspectH == 0)
        return 1.0;
    const double quotient = layout.aspectW / layout.aspectH;
    // Both 0/0 and inf/inf give NaN, and std::max(NaN, 0.05) returns the NaN, because NaN < 0.05
    // is false; the NaN must be caught before the clamp.
    if (std::isnan(quotient))
        return 0.05;
    return std::max(quotient, 0.05);
}

CanvasGeometry fitCanvas(double aspect, double width, double height)
{
    // This leaves 24 points of margin on each side. The clamp to 1 keeps both sizes positive for a
    // tiny or zero-sized widget, so aw / ah never divides by zero.
    const double aw = std::max(width - 48, 1.0);
    const double ah = std::max(height - 48, 1.0);
    CanvasGeometry g;
    // Example: aspect 2 in a 448 × 348 area gives aw 400 and ah 300. Since 2 ≥ 1.33, width fills
    // the area, making the canvas 400 × 200 with its origin at (24, 74).
    if (aspect >= aw / ah) {
        g.dispW = aw;
        g.dispH = aw / aspect;
    } else {
        g.dispW = ah * aspect;
        g.dispH = ah;
    }
    // Centring in the full area makes the margin on the filled axis exactly 24.
    g.originX = (width - g.dispW) / 2;
    g.originY = (height - g.dispH) / 2;
    return g;
}

} // namespace canvasgeometry

QRectF CanvasGeometry::boxFrame(const LayoutCell &cell) const
{
    const double bw = cell.w * dispW;
    const double bh = cell.h * dispH;
    const QPointF centre(originX + cell.x * dispW + bw / 2, originY + cell.y * dispH + bh / 2);
    // Growing about the centre keeps a tiny box's frame over the box itself, instead of letting it
    // spread from the box's top-left corner.
    const double fw = std::max(bw, 8.0);
    const double fh = std::max(bh, 8.0);
    return { centre.x() - fw / 2, centre.y() - fh / 2, fw, fh };
}

QRectF CanvasGeometry::handleRect(const QRectF &f, CellHandle handle)
{
    const QSizeF corner(12, 12);
    const QSizeF across(22, 8); // top and bottom capsules
    const QSizeF upright(8, 22); // left and right capsules
    // Each handle sits inside the frame at its own corner or edge, then shifts outwards.
    switch (handle) {
    case CellHandle::topLeft:
        // The 12-point square is shifted out by half its size on both axes, so it is centred on
        // the frame's corner.
        return QRectF(f.topLeft(), corner).translated(-6, -6);
    case CellHandle::topRight:
        return QRectF(QPointF(f.right() - 12, f.top()), corner).translated(6, -6);
    case CellHandle::bottomLeft:
        return QRectF(QPointF(f.left(), f.bottom() - 12), corner).translated(-6, 6);
    case CellHandle::bottomRight:
        return QRectF(QPointF(f.right() - 12, f.bottom() - 12), corner).translated(6, 6);
    case CellHandle::top:
        // The capsule is centred on the edge's midpoint (half of 22 is 11) and moved out by 5 of
        // its 8 points, so 3 points stay inside the frame.
        return QRectF(QPointF(f.center().x() - 11, f.top()), across).translated(0, -5);
    case CellHandle::bottom:
        return QRectF(QPointF(f.center().x() - 11, f.bottom() - 8), across).translated(0, 5);
    case CellHandle::left:
        return QRectF(QPointF(f.left(), f.center().y() - 11), upright).translated(-5, 0);
    case CellHandle::right:
        return QRectF(QPointF(f.right() - 8, f.center().y() - 11), upright).translated(5, 0);
    }
    // Reached only for a value that is not one of the enum's eight.
    return {};
}

QRectF CanvasGeometry::canvasHandleRect(CanvasEdge edge) const
{
    // Each bar spans 40% of its side but is at least 36 points long, so a small canvas still has a
    // bar big enough to grab.
    const double across = std::max(0.4 * dispW, 36.0);
    const double upright = std::max(0.4 * dispH, 36.0);
    QPointF centre;
    QSizeF size(across, 10);
    switch (edge) {
    case CanvasEdge::top:
        centre = { originX + dispW / 2, originY - 7 };
        break;
    case CanvasEdge::bottom:
        centre = { originX + dispW / 2, originY + dispH + 7 };
        break;
    case CanvasEdge::left:
        centre = { originX - 7, originY + dispH / 2 };
        size = { 10, upright };
        break;
    case CanvasEdge::right:
        centre = { originX + dispW + 7, originY + dispH / 2 };
        size = { 10, upright };
        break;
    default:
        return {}; // corners have no handle of their own
    }
    return { centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height() };
}
