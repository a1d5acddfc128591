/*
 * Each edit takes the layout by reference and changes it in place. Box positions and sizes are
 * fractions of the canvas, while typed lengths arrive in the display unit and are divided by
 * factor to give inches. The locked canvas size and the proportions (aspectW, aspectH) are tied:
 * while lockSize is on, every change to the locked size is copied into the proportions, and a
 * box's real size is its fraction times the locked length. Lookups go through findCell, so an id
 * with no box makes an edit do nothing.
 */
#include "LayoutEdits.h"

#include "CanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Rescales the boxes along one axis so they keep their real size when the
// locked length changes from old to new.
void setLockedLength(CustomLayout &layout, double typed, double factor, bool horizontal)
{
    // A NaN from the division (0 typed with factor 0, for one) falls back to 0.5 inch, the same
    // floor a small value gets.
    double next = typed / factor;
    next = std::isnan(next) ? 0.5 : std::max(next, 0.5);
    double &stored = horizontal ? layout.lockedWidthInches : layout.lockedHeightInches;
    // The stored length is read with the same floor, so k below stays finite and positive.
    const double old = (std::isnan(stored) || stored < 0.5) ? 0.5 : stored;
    if (next != old) {
        // k scales positions and sizes against the canvas change. Growing from 30 to 60 inches
        // gives k = 0.5, so a box at x 0.2 with w 0.4 becomes x 0.1, w 0.2: still 6 inches in and
        // 12 inches wide.
        const double k = old / next;
        for (LayoutCell &cell : layout.cells) {
            double &pos = horizontal ? cell.x : cell.y;
            double &size = horizontal ? cell.w : cell.h;
            // Position is kept within 0..1 and size is capped at 1, each on its own, so shrinking
            // the canvas never yields a fraction above 1.
            pos = std::min(1.0, std::max(0.0, k * pos));
            size = std::min(1.0, k * size);
        }
    }
    stored = next;
    // The value is stored even when unchanged, then mirrored into the proportions only if the size
    // is locked.
    layoutedits::syncAspectToLockedSize(layout);
}

void setBoxLength(CustomLayout &layout, const QUuid &id, double typed, double factor, bool horizontal)
{
    LayoutCell *cell = layoutedits::findCell(layout, id);
    if (!cell)
        return;
    const double inches = std::max(typed / factor, 0.1);
    // The canvas counts as at least 1 inch here, as in boxWidthInUnits and boxHeightInUnits, so
    // the field reads back what was typed wherever the fraction is not clamped.
    const double canvas = std::max(horizontal ? layout.lockedWidthInches : layout.lockedHeightInches, 1.0);
    double &size = horizontal ? cell->w : cell->h;
    double &pos = horizontal ? cell->x : cell->y;
    (horizontal ? cell->aspectW : cell->aspectH) = inches;
    // Only the typed axis of the box's own proportion changes, so a width edit also changes its
    // width-to-height ratio. In inches (factor 1), typing 5 on a 20-inch canvas gives w 0.25.
    size = std::min(1.0, std::max(0.02, inches / canvas));
    // A box at x 0.9 with the new w 0.25 is pulled back to x 0.75, so it ends at the right edge.
    pos = std::min(pos, 1 - size);
}

} // namespace

namespace layoutedits {

double fittingBoxAspect(const LayoutCell &cell)
{
    if (cell.aspectH == 0)
        return 1.0;
    const double r = cell.aspectW / cell.aspectH;
    return (std::isfinite(r) && r > 0) ? r : 1.0;
}

LayoutCell *findCell(CustomLayout &layout, const QUuid &id)
{
    const auto it = std::find_if(layout.cells.begin(), layout.cells.end(), [&](const LayoutCell &c) { return c.id == id; });
    return it == layout.cells.end() ? nullptr : &*it;
}

const LayoutCell *findCell(const CustomLayout &layout, const QUuid &id)
{
    // The const overload reuses the mutable search and hands the result back as const.
    return findCell(const_cast<CustomLayout &>(layout), id);
}

void setCanvasWidth(CustomLayout &layout, double typed, double factor)
{
    setLockedLength(layout, typed, factor, true);
}

void setCanvasHeight(CustomLayout &layout, double typed, double factor)
{
    setLockedLength(layout, typed, factor, false);
}

void syncAspectToLockedSize(CustomLayout &layout)
{
    if (!layout.lockSize)
        return;
    layout.aspectW = std::max(layout.lockedWidthInches, 0.1);
    layout.aspectH = std::max(layout.lockedHeightInches, 0.1);
}

void seedLockedSize(CustomLayout &layout)
{
    const double a = canvasgeometry::canvasAspect(layout);
    // A 3:2 canvas (a 1.5) gives 30 by 20 inches; a 4:5 canvas (a 0.8) gives 24 by 30.
    if (a >= 1) {
        layout.lockedWidthInches = 30;
        layout.lockedHeightInches = 30 / a;
    } else {
        layout.lockedHeightInches = 30;
        layout.lockedWidthInches = 30 * a;
    }
    syncAspectToLockedSize(layout);
}

void fitBoxesToCanvasAspect(CustomLayout &layout)
{
    if (layout.lockSize)
        return;
    const double a = canvasgeometry::canvasAspect(layout);
    for (LayoutCell &cell : layout.cells) {
        const double r = fittingBoxAspect(cell);
        // The width is the smallest of three values: the width whose height, at this box's ratio,
        // still stops at the bottom edge; the room to the right; and the current width, raised to
        // 0.05. On a 1.5 canvas, a square box at x 0, y 0.5, w 0.6 gets 0.5 / 1.5 = 0.333.
        cell.w = std::min({ (1 - cell.y) * r / a, 1 - cell.x, std::max(cell.w, 0.05) });
        // The height fraction follows from real height = real width / r, so the example box gets h
        // = 0.333 × 1.5 = 0.5.
        cell.h = cell.w * a / r;
    }
}

void applyCanvasPreset(CustomLayout &layout, double w, double h)
{
    layout.aspectW = w;
    layout.aspectH = h;
}

void swapOrientation(CustomLayout &layout)
{
    std::swap(layout.aspectW, layout.aspectH);
}

QUuid addBox(CustomLayout &layout, CellShape shape, double bw, double bh)
{
    const double a = canvasgeometry::canvasAspect(layout);
    const double n = static_cast<double>(layout.cells.size());
    const double q = bw / bh;
    LayoutCell cell;
    // The box starts 0.32 of the canvas wide, with the height fraction that keeps its real ratio
    // q. Above 0.7 the height is capped and the width shrunk instead: a 1:2 box on a 1.5 canvas
    // gives 0.96, so h 0.7 and w ≈ 0.233.
    const double hRaw = 0.32 * a / q;
    if (hRaw > 0.7) {
        cell.w = 0.7 * q / a;
        cell.h = 0.7;
    } else {
        cell.w = 0.32;
        cell.h = hRaw;
    }
    // The offset steps by 0.05 per existing box, from 0.05 with none to 0.40 from seven boxes on.
    // It is then pulled in so the box still fits.
    const double t = std::min(n * 0.05, 0.35) + 0.05;
    cell.x = std::max(0.0, std::min(1 - cell.w, t));
    cell.y = std::max(0.0, std::min(1 - cell.h, t));
    cell.shape = shape;
    cell.aspectW = bw;
    cell.aspectH = bh;
    layout.cells.push_back(cell);
    return cell.id;
}

std::optional<QUuid> duplicateCell(CustomLayout &layout, const QUuid &id)
{
    const LayoutCell *source = findCell(layout, id);
    if (!source)
        return std::nullopt;
    // The copy is taken before push_back, because appending can reallocate cells and leave source
    // dangling.
    LayoutCell copy = *source;
    copy.id = QUuid::createUuid();
    // Near the edge the nudge turns back: x 0.9 with w 0.2 ends at 0.8, not 0.94.
    copy.x = std::min(copy.x + 0.04, 1 - copy.w);
    copy.y = std::min(copy.y + 0.04, 1 - copy.h);
    layout.cells.push_back(copy);
    return copy.id;
}

void removeCell(CustomLayout &layout, const QUuid &id)
{
    // Every box with the id is removed, not only the first.
    std::erase_if(layout.cells, [&](const LayoutCell &c) { return c.id == id; });
}

void setCellShape(CustomLayout &layout, const QUuid &id, CellShape shape)
{
    LayoutCell *cell = findCell(layout, id);
    if (!cell)
        return;
    cell->shape = shape;
    if (shape == CellShape::circle)
        squareBoxForCircle(layout, *cell);
}

void squareBoxForCircle(CustomLayout &layout, LayoutCell &cell)
{
    if (layout.lockSize) {
        // When locked, the side is the box's current real width, capped by the canvas's shorter
        // length. A 30 by 20 canvas with w 0.5 gives side 15, so w 0.5 and h 0.75, or less where y
        // leaves no room.
        const double W = std::max(layout.lockedWidthInches, 0.5);
        const double H = std::max(layout.lockedHeightInches, 0.5);
        const double side = std::min(H, std::min(W, cell.w * W));
        cell.aspectW = cell.aspectH = side;
        cell.w = std::min(side / W, 1 - cell.x);
        cell.h = std::min(side / H, 1 - cell.y);
        return;
    }
    const double a = canvasgeometry::canvasAspect(layout);
    cell.aspectW = cell.aspectH = 1;
    // When unlocked, a height fraction of a × width gives a real square; where that passes the
    // bottom, the width shrinks to fit. With a 1.5, w 0.5 and y 0.4, the result is w 0.4, h 0.6.
    double width = a * cell.w > 1 - cell.y ? (1 - cell.y) / a : cell.w;
    width = std::min(width, 1 - cell.x);
    cell.w = width;
    cell.h = a * width;
}

double boxWidthInUnits(const CustomLayout &layout, const QUuid &id, double factor)
{
    const LayoutCell *cell = findCell(layout, id);
    return cell ? cell->w * std::max(layout.lockedWidthInches, 1.0) * factor : 0;
}

double boxHeightInUnits(const CustomLayout &layout, const QUuid &id, double factor)
{
    const LayoutCell *cell = findCell(layout, id);
    return cell ? cell->h * std::max(layout.lockedHeightInches, 1.0) * factor : 0;
}

void setBoxWidth(CustomLayout &layout, const QUuid &id, double typed, double factor)
{
    setBoxLength(layout, id, typed, factor, true);
}

void setBoxHeight(CustomLayout &layout, const QUuid &id, double typed, double factor)
{
    setBoxLength(layout, id, typed, factor, false);
}

void setCellMount(CustomLayout &layout, const QUuid &id, double typed, double factor)
{
    // Negative values become 0. Setting mountInches is what gives the box its own mount.
    if (LayoutCell *cell = findCell(layout, id))
        cell->mountInches = std::max(typed / factor, 0.0);
}

void useDefaultMount(CustomLayout &layout, const QUuid &id)
{
    if (LayoutCell *cell = findCell(layout, id))
        cell->mountInches.reset();
}

void setDefaultMount(CustomLayout &layout, double typed, double factor)
{
    layout.defaultMountInches = std::max(typed / factor, 0.0);
}

bool canSaveLayout(const CustomLayout &layout)
{
    // An empty layout can't be saved whatever its name. Only spaces and tabs count as blanks, so a
    // name made only of newlines passes.
    if (layout.cells.empty())
        return false;
    return std::any_of(
        layout.name.begin(), layout.name.end(), [](QChar c) { return c != QLatin1Char(' ') && c != QLatin1Char('\t'); });
}

QString cellCountText(const CustomLayout &layout)
{
    const auto n = layout.cells.size();
    return QString::number(n) + QStringLiteral(" cell") + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace layoutedits
