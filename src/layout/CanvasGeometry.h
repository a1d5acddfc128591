#pragma once

#include "model/CustomLayout.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The eight resize handles of a box: four corners, then four edges.
enum class CellHandle { topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right };
inline constexpr std::array<CellHandle, 8> allCellHandles { CellHandle::topLeft, CellHandle::topRight, CellHandle::bottomLeft,
    CellHandle::bottomRight, CellHandle::top, CellHandle::bottom, CellHandle::left, CellHandle::right };

// The sides of the canvas a handle can move. The canvas shows the first four.
enum class CanvasEdge { top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight };
inline constexpr std::array<CanvasEdge, 4> shownCanvasEdges { CanvasEdge::top, CanvasEdge::bottom, CanvasEdge::left,
    CanvasEdge::right };

namespace canvasgeometry {

// Width to height of the layout's canvas: aspectW / aspectH, never below
// 0.05; exactly 1 when aspectH is 0, and 0.05 for a quotient that is no number.
double canvasAspect(const CustomLayout &layout);

} // namespace canvasgeometry

// Where the canvas sits in the canvas area, in points.
struct CanvasGeometry
{
    double dispW = 0;
    double dispH = 0;
    double originX = 0;
    double originY = 0;

    QRectF canvasRect() const { return { originX, originY, dispW, dispH }; }
    // The box as drawn: its true rectangle, at least 8 points each way
    // around its true centre, so a tiny box can still be seen and clicked.
    QRectF boxFrame(const LayoutCell &cell) const;
    // One handle of a box drawn in the given frame.
    static QRectF handleRect(const QRectF &boxFrame, CellHandle handle);
    // One handle of the canvas: a bar 7 points outside the middle of its side.
    QRectF canvasHandleRect(CanvasEdge edge) const;

    bool operator==(const CanvasGeometry &) const = default;
};

namespace canvasgeometry {

// The canvas of aspect A, as large as fits with 24 points around it, centred
// in an area of width × height points.
CanvasGeometry fitCanvas(double aspect, double width, double height);

} // namespace canvasgeometry
