#pragma once

#include "CanvasGeometry.h"

#include "model/CustomLayout.h"

#include <QUuid>

#include <vector>

// One box in absolute layout units (inches while the size is locked, else
// the units of the proportions themselves: a 3 : 2 canvas is 3 wide).
struct BoxAbs
{
    QUuid id;
    double ax = 0;
    double ay = 0;
    double aw = 0;
    double ah = 0;

    bool operator==(const BoxAbs &) const = default;
};

// The canvas and its boxes when a canvas resize began; every step of the
// drag measures from it.
struct CanvasDragState
{
    double Wu0 = 0;
    double Hu0 = 0;
    double dispW0 = 0;
    double dispH0 = 0;
    std::vector<BoxAbs> boxes;

    bool operator==(const CanvasDragState &) const = default;
};

namespace canvasresize {

bool canvasEdgeMovesRight(CanvasEdge edge);
bool canvasEdgeMovesLeft(CanvasEdge edge);
bool canvasEdgeMovesBottom(CanvasEdge edge);
bool canvasEdgeMovesTop(CanvasEdge edge);

CanvasDragState captureCanvasDrag(const CustomLayout &layout, double dispW, double dispH);

// The layout after dragging side edge by (tx, ty) points from the captured
// state: the boxes keep their absolute size and their distance from the sides
// that stay, and the canvas never passes a box or shrinks below 0.2 units.
// Sets the locked size (and the proportions from it) or the proportions.
CustomLayout resizedCanvas(CustomLayout layout, const CanvasDragState &state, CanvasEdge edge, double tx, double ty);

// The end of a canvas resize: unlocked proportions are rounded to two decimals.
CustomLayout canvasResizeEnded(CustomLayout layout);

} // namespace canvasresize
