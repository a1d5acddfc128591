#pragma once

#include "CanvasGeometry.h"

#include "model/CustomLayout.h"

#include <QRectF>
#include <QUuid>

#include <vector>

namespace boxdrag {

// Snap guides of a box, as fractions: 0, 1, then the left and right (or top
// and bottom) edges of every other box in list order. Duplicates stay: the
// order decides which guide an edge resize takes.
std::vector<double> xGuides(const CustomLayout &layout, const QUuid &id);
std::vector<double> yGuides(const CustomLayout &layout, const QUuid &id);

} // namespace boxdrag

// What a drag step needs besides the cell: the total pointer offset in
// points, the displayed canvas size and the snapping in force.
struct DragStep
{
    double tx = 0;
    double ty = 0;
    double dispW = 1;
    double dispH = 1;
    bool snap = true;
    std::vector<double> xGuides;
    std::vector<double> yGuides;
};

namespace boxdrag {

// The cell moved from its start (x0, y0), kept inside the canvas. With snap
// on, of every box edge and guide closer than 8 points the closest wins.
LayoutCell movedCell(LayoutCell cell, double x0, double y0, const DragStep &step);

// The cell resized by one handle from its start rectangle on a canvas of
// aspect A. An edge moves one side (snapping to the first guide within 8
// points) and sets the box's own proportions to its new shape; a corner keeps
// the box's own proportions and the opposite corner.
LayoutCell resizedCell(LayoutCell cell, const QRectF &start, CellHandle handle, double aspect, const DragStep &step);

} // namespace boxdrag
