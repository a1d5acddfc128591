/*
 * Computes where a layout cell goes while it is dragged or resized, in coordinates where the
 * layout spans 0 to 1. xGuides and yGuides gather the edges to snap to, and those lists travel in
 * each DragStep. movedCell and resizedCell turn the step's pixel offset into a new cell from the
 * start geometry, clamp it inside the layout, and snap within 8 display pixels when step.snap is
 * set.
 */
#include "BoxDrag.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::vector<double> guides(const CustomLayout &layout, const QUuid &id, bool horizontal)
{
    // 0 and 1 are the layout's own edges; the cell being dragged is skipped so that it never snaps
    // to itself.
    std::vector<double> list { 0.0, 1.0 };
    for (const LayoutCell &cell : layout.cells) {
        if (cell.id == id)
            continue;
        const double start = horizontal ? cell.x : cell.y;
        list.push_back(start);
        list.push_back(start + (horizontal ? cell.w : cell.h));
    }
    return list;
}

// The closest guide to either edge of a span at position with the given
// size, within threshold; the span's new position.
double snapSpan(double position, double size, const std::vector<double> &list, double threshold)
{
    double best = position;
    // t shrinks to the nearest distance seen on either edge, so a later guide wins only when
    // strictly closer. E.g. position 0.48, size 0.3, threshold 0.05, guides 0.5 then 0.8: the
    // leading edge is 0.02 from 0.5, and the trailing edge 0.78 is 0.02 from 0.8, which is not
    // closer, so the result is 0.5.
    double t = threshold;
    for (const double g : list) {
        double d = std::abs(position - g);
        if (d < t)
            best = g;
        t = std::min(t, d);
        d = std::abs(position + size - g);
        if (d < t)
            best = g - size;
        t = std::min(t, d);
    }
    return best;
}

// The first guide within threshold of a moving edge.
std::optional<double> firstGuide(double edge, const std::vector<double> &list, double threshold)
{
    for (const double g : list) {
        // Takes the first match in list order, not the nearest one.
        if (std::abs(edge - g) < threshold)
            return g;
    }
    return std::nullopt;
}

} // namespace

namespace boxdrag {

std::vector<double> xGuides(const CustomLayout &layout, const QUuid &id)
{
    return guides(layout, id, true);
}

std::vector<double> yGuides(const CustomLayout &layout, const QUuid &id)
{
    return guides(layout, id, false);
}

LayoutCell movedCell(LayoutCell cell, double x0, double y0, const DragStep &step)
{
    // Pixels become fractions by dividing by the display size. Clamping keeps the whole cell
    // inside 0..1; e.g. a width of 0.3 caps x at 0.7.
    const double x1 = std::min(1 - cell.w, std::max(0.0, x0 + step.tx / step.dispW));
    const double y1 = std::min(1 - cell.h, std::max(0.0, y0 + step.ty / step.dispH));
    cell.x = x1;
    cell.y = y1;
    if (!step.snap)
        return cell;
    const double bestX = snapSpan(x1, cell.w, step.xGuides, 8 / step.dispW);
    const double bestY = snapSpan(y1, cell.h, step.yGuides, 8 / step.dispH);
    // Clamped again, since a guide minus the size can fall outside the layout.
    cell.x = std::min(1 - cell.w, std::max(0.0, bestX));
    cell.y = std::min(1 - cell.h, std::max(0.0, bestY));
    return cell;
}

LayoutCell resizedCell(LayoutCell cell, const QRectF &start, CellHandle handle, double aspect, const DragStep &step)
{
    const double x0 = start.x(), y0 = start.y(), w0 = start.width(), h0 = start.height();
    const double right = x0 + w0;
    const double bottom = y0 + h0;
    const double dx = step.tx / step.dispW;
    const double dy = step.ty / step.dispH;
    const double tX = 8 / step.dispW;
    const double tY = 8 / step.dispH;
    const auto snapped = [&](double edge, bool horizontal) {
        return step.snap ? firstGuide(edge, horizontal ? step.xGuides : step.yGuides, horizontal ? tX : tY) : std::nullopt;
    };

    const auto edgeDone = [&] {
        // An edge drag resets the stored proportions to the new shape, scaled by aspect, with both
        // floored at 0.01 so that a later corner drag never divides by zero.
        cell.aspectW = std::max(aspect * cell.w, 0.01);
        cell.aspectH = std::max(cell.h, 0.01);
        return cell;
    };

    switch (handle) {
    case CellHandle::top: {
        double nh = h0 - dy;
        if (const auto g = snapped(bottom - nh, false))
            nh = bottom - *g;
        // The clamp comes after snapping, so the height stays at least 0.05 and the top never goes
        // above 0. E.g. bottom 0.6 dragged up by 0.7 asks for 0.8, which is clamped to 0.6.
        nh = std::min(bottom, std::max(nh, 0.05));
        cell.x = x0, cell.y = bottom - nh, cell.w = w0, cell.h = nh;
        return edgeDone();
    }
    case CellHandle::bottom: {
        double nh = h0 + dy;
        if (const auto g = snapped(y0 + nh, false))
            nh = *g - y0;
        nh = std::min(1 - y0, std::max(nh, 0.05));
        cell.x = x0, cell.y = y0, cell.w = w0, cell.h = nh;
        return edgeDone();
    }
    case CellHandle::left: {
        double nw = w0 - dx;
        if (const auto g = snapped(right - nw, true))
            nw = right - *g;
        nw = std::min(right, std::max(nw, 0.05));
        cell.x = right - nw, cell.y = y0, cell.w = nw, cell.h = h0;
        return edgeDone();
    }
    case CellHandle::right: {
        double nw = w0 + dx;
        if (const auto g = snapped(x0 + nw, true))
            nw = *g - x0;
        nw = std::min(1 - x0, std::max(nw, 0.05));
        cell.x = x0, cell.y = y0, cell.w = nw, cell.h = h0;
        return edgeDone();
    }
    default:
        break;
    }

    // Corners: keep the box's own proportions, pinned at the opposite corner.
    const double r = cell.aspectH == 0 ? 1.0 : std::max(0.01, cell.aspectW / cell.aspectH);
    const bool leftSide = handle == CellHandle::topLeft || handle == CellHandle::bottomLeft;
    const bool topSide = handle == CellHandle::topLeft || handle == CellHandle::topRight;
    double dw = leftSide ? w0 - dx : w0 + dx;
    if (const auto g = snapped(leftSide ? right - dw : x0 + dw, true))
        dw = leftSide ? right - *g : *g - x0;
    const double availW = leftSide ? right : 1 - x0;
    const double availH = topSide ? bottom : 1 - y0;
    // The width is the smallest of three values: the width that keeps the height inside the
    // layout, the room beside the pinned edge, and the dragged width floored at 0.05. E.g. aspect
    // 1, r 2, availH 0.2, availW 0.7 and dw 0.5 give min(0.4, 0.7, 0.5) = 0.4, and a height of
    // 0.2.
    cell.w = std::min({ availH * r / aspect, availW, std::max(dw, 0.05) });
    cell.h = aspect * cell.w / r;
    cell.x = leftSide ? right - cell.w : x0;
    cell.y = topSide ? bottom - cell.h : y0;
    return cell;
}

} // namespace boxdrag
