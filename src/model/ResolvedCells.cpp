/*
 * Turns a collage or cluster design into cell rectangles plus an overall size in inches. A custom
 * layout named by the design takes precedence; otherwise a grid preset is laid out from a cell
 * size and a gap. fromCustomLayout sizes the arrangement from the layout's locked size, or from
 * its canvas aspect fitted to the overall inches. gridCells places rows and columns and expresses
 * each cell as fractions of the whole. Non-finite results are turned to 0 throughout.
 */
#include "ResolvedCells.h"

#include "GridLayout.h"

#include <cmath>
#include <optional>

namespace {

double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// A fraction of a zero-sized arrangement is 0 rather than NaN or infinity.
double fraction(double part, double whole)
{
    return whole == 0 ? 0.0 : finiteOr0(part / whole);
}

std::optional<ResolvedCells> fromCustomLayout(
    const std::optional<QUuid> &layoutID, double overallInches, const std::vector<CustomLayout> &layouts)
{
    if (!layoutID)
        return std::nullopt;
    for (const auto &layout : layouts) {
        if (layout.id != *layoutID)
            continue;
        ResolvedCells out;
        if (layout.lockSize) {
            out.widthInches = layout.lockedWidthInches;
            out.heightInches = layout.lockedHeightInches;
        } else {
            // The longer side gets overallInches. With 30 in, aspect 1.5 gives 30 × 20 and aspect
            // 0.5 gives 15 × 30.
            const double r = layout.canvasAspect();
            const double o = overallInches;
            if (r >= 1) {
                out.widthInches = o;
                out.heightInches = o / r;
            } else {
                out.widthInches = r * o;
                out.heightInches = o;
            }
        }
        out.widthInches = finiteOr0(out.widthInches);
        out.heightInches = finiteOr0(out.heightInches);
        // A custom layout's cells are already fractions of its canvas, so they are copied over
        // with only non-finite values made 0.
        out.cells.reserve(layout.cells.size());
        for (const auto &c : layout.cells)
            out.cells.emplace_back(finiteOr0(c.x), finiteOr0(c.y), finiteOr0(c.w), finiteOr0(c.h));
        return out;
    }
    return std::nullopt;
}

// Rows outer, columns inner; every cell cellW × cellH with gap between them.
ResolvedCells gridCells(const GridLayout &grid, double cellW, double cellH, double gap)
{
    const auto rows = static_cast<double>(grid.rows);
    const auto cols = static_cast<double>(grid.cols);
    ResolvedCells out;
    // Two columns of 10 in with a 1 in gap make 21 in wide, and the second column then starts at
    // 11/21 of the width.
    const double width = (cols - 1) * gap + cols * cellW;
    const double height = (rows - 1) * gap + rows * cellH;
    out.widthInches = finiteOr0(width);
    out.heightInches = finiteOr0(height);
    for (qint64 i = 0; i < grid.rows; ++i) {
        for (qint64 j = 0; j < grid.cols; ++j) {
            out.cells.emplace_back(fraction(static_cast<double>(j) * (cellW + gap), width),
                fraction(static_cast<double>(i) * (cellH + gap), height), fraction(cellW, width), fraction(cellH, height));
        }
    }
    return out;
}

} // namespace

namespace resolvedcells {

ResolvedCells resolvedCollageCells(const CollageDesign &design, const std::vector<CustomLayout> &layouts)
{
    // A layout found by id replaces the grid entirely. An absent id, or one matching no layout,
    // falls through to the preset.
    if (auto custom = fromCustomLayout(design.customLayoutID, design.overallInches, layouts))
        return *std::move(custom);

    const GridLayout grid = gridlayout::gridLayoutForID(design.layoutID, gridlayout::collageGridPresets());
    const AspectRatio ratio = frameratios::frameAspectRatio(design.cellAspect);
    const double c = design.cellInches;
    double cellW = 0;
    double cellH = 0;
    // The cell's longer side is cellInches. With 10 in, a 3:2 ratio gives 10 × 6.67 and a 2:3
    // ratio gives 6.67 × 10.
    if (ratio.width >= ratio.height) {
        cellW = c;
        cellH = (ratio.height * c) / ratio.width;
    } else {
        cellW = (c * ratio.width) / ratio.height;
        cellH = c;
    }
    return gridCells(grid, cellW, cellH, design.gapInches);
}

ResolvedCells resolvedClusterCells(const ClusterDesign &design, const std::vector<CustomLayout> &layouts, double frameWidth)
{
    if (auto custom = fromCustomLayout(design.customLayoutID, design.overallInches, layouts))
        return *std::move(custom);

    const GridLayout grid = gridlayout::gridLayoutForID(design.layoutID, gridlayout::clusterGridPresets());
    // The cluster's unit size comes from the design and the frame width. Unlike a collage, there
    // is no cell-aspect step here.
    const QSizeF unit = design.unitSize(frameWidth);
    return gridCells(grid, unit.width(), unit.height(), design.gapInches);
}

} // namespace resolvedcells
