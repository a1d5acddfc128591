/*
 * Resizes the canvas by dragging a side while every box keeps its absolute size. captureCanvasDrag
 * runs once when the drag begins and records the start size and each box in absolute units.
 * resizedCanvas then runs for each pointer step with the total offset measured from that capture,
 * always starting again from the start layout. canvasResizeEnded runs once at the end. Corner
 * values of CanvasEdge move both axes through the four predicates.
 */
#include "CanvasResize.h"

#include "LayoutEdits.h"

#include <algorithm>
#include <cmath>

namespace canvasresize {

bool canvasEdgeMovesRight(CanvasEdge edge)
{
    return edge == CanvasEdge::right || edge == CanvasEdge::topRight || edge == CanvasEdge::bottomRight;
}

bool canvasEdgeMovesLeft(CanvasEdge edge)
{
    return edge == CanvasEdge::left || edge == CanvasEdge::topLeft || edge == CanvasEdge::bottomLeft;
}

bool canvasEdgeMovesBottom(CanvasEdge edge)
{
    return edge == CanvasEdge::bottom || edge == CanvasEdge::bottomLeft || edge == CanvasEdge::bottomRight;
}

bool canvasEdgeMovesTop(CanvasEdge edge)
{
    return edge == CanvasEdge::top || edge == CanvasEdge::topLeft || edge == CanvasEdge::topRight;
}

CanvasDragState captureCanvasDrag(const CustomLayout &layout, double dispW, double dispH)
{
    CanvasDragState s;
    // A locked layout is measured in inches, so boxes keep their physical size; otherwise the
    // proportions themselves serve as the units.
    s.Wu0 = layout.lockSize ? layout.lockedWidthInches : layout.aspectW;
    s.Hu0 = layout.lockSize ? layout.lockedHeightInches : layout.aspectH;
    s.dispW0 = dispW;
    s.dispH0 = dispH;
    for (const LayoutCell &cell : layout.cells)
        s.boxes.push_back({ cell.id, cell.x * s.Wu0, cell.y * s.Hu0, cell.w * s.Wu0, cell.h * s.Hu0 });
    return s;
}

CustomLayout resizedCanvas(CustomLayout layout, const CanvasDragState &s, CanvasEdge edge, double tx, double ty)
{
    // These are layout units per displayed point at the start of the drag. Clamping the display
    // size to 1 avoids dividing by zero.
    const double px = s.Wu0 / std::max(s.dispW0, 1.0);
    const double py = s.Hu0 / std::max(s.dispH0, 1.0);
    double nW = s.Wu0;
    double nH = s.Hu0;
    // Example: right edge, Wu0 3, dispW0 300 and tx 50 give px 0.01 and nW 3.5. For the left edge
    // a negative tx (a drag outwards) grows the width, which is why that case subtracts.
    if (canvasEdgeMovesRight(edge))
        nW = s.Wu0 + tx * px;
    else if (canvasEdgeMovesLeft(edge))
        nW = s.Wu0 - tx * px;
    if (canvasEdgeMovesBottom(edge))
        nH = s.Hu0 + ty * py;
    else if (canvasEdgeMovesTop(edge))
        nH = s.Hu0 - ty * py;

    // Extremes of the boxes; an empty list counts 0 for the far sides and
    // the near sides alike, and 0.2 for the largest size.
    double maxRight = 0, maxBottom = 0, minLeft = 0, minTop = 0;
    double maxW = 0.2, maxH = 0.2;
    if (!s.boxes.empty()) {
        minLeft = minTop = std::numeric_limits<double>::infinity();
        maxW = maxH = -std::numeric_limits<double>::infinity();
        for (const BoxAbs &b : s.boxes) {
            maxRight = std::max(maxRight, b.ax + b.aw);
            maxBottom = std::max(maxBottom, b.ay + b.ah);
            minLeft = std::min(minLeft, b.ax);
            minTop = std::min(minTop, b.ay);
            maxW = std::max(maxW, b.aw);
            maxH = std::max(maxH, b.ah);
        }
    }
    // A moving right side cannot pass the furthest box edge. A moving left side cannot pass the
    // leftmost box: with Wu0 3 and minLeft 1, the width stays at least 2.
    if (canvasEdgeMovesRight(edge))
        nW = std::max(nW, maxRight);
    else if (canvasEdgeMovesLeft(edge))
        nW = std::max(nW, s.Wu0 - minLeft);
    if (canvasEdgeMovesBottom(edge))
        nH = std::max(nH, maxBottom);
    else if (canvasEdgeMovesTop(edge))
        nH = std::max(nH, s.Hu0 - minTop);

    // The canvas is never narrower than its widest box, nor smaller than 0.2 units.
    const double W = std::max({ nW, maxW, 0.2 });
    const double H = std::max({ nH, maxH, 0.2 });
    // When the left or top side moves, boxes shift by the growth, so their distance from the
    // opposite side is kept.
    const double shiftX = canvasEdgeMovesLeft(edge) ? W - s.Wu0 : 0;
    const double shiftY = canvasEdgeMovesTop(edge) ? H - s.Hu0 : 0;
    for (const BoxAbs &b : s.boxes) {
        // Cells are matched by id. Records whose cell has since gone are skipped, and with
        // duplicate ids only the first matching cell is written.
        const auto it = std::find_if(layout.cells.begin(), layout.cells.end(), [&](const LayoutCell &c) { return c.id == b.id; });
        if (it == layout.cells.end())
            continue;
        it->x = (b.ax + shiftX) / W;
        it->w = b.aw / W;
        it->y = (b.ay + shiftY) / H;
        it->h = b.ah / H;
    }
    // While locked, the proportions are derived from the new inches rather than set directly.
    if (layout.lockSize) {
        layout.lockedWidthInches = W;
        layout.lockedHeightInches = H;
        layoutedits::syncAspectToLockedSize(layout);
    } else {
        layout.aspectW = W;
        layout.aspectH = H;
    }
    return layout;
}

CustomLayout canvasResizeEnded(CustomLayout layout)
{
    if (!layout.lockSize) {
        // Rounding happens only at the end, so every drag step works at full precision. Locked
        // sizes keep their exact inches.
        layout.aspectW = std::round(layout.aspectW * 100) / 100;
        layout.aspectH = std::round(layout.aspectH * 100) / 100;
    }
    return layout;
}

} // namespace canvasresize
