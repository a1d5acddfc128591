#pragma once

#include "ClusterDesign.h"
#include "CollageDesign.h"
#include "CustomLayout.h"

#include <QRectF>

#include <vector>

// The openings (collage) or framed units (cluster) of a design, as fractions
// of the arrangement's overall width and height measured from its top-left
// corner, with the overall size in inches. Cell index = position in cells.
// Every value is finite: a zero-sized arrangement gives zero fractions.
struct ResolvedCells
{
    std::vector<QRectF> cells;
    double widthInches = 0;
    double heightInches = 0;

    bool operator==(const ResolvedCells &) const = default;
};

namespace resolvedcells {

// The design's custom layout when it names one of layouts (the first with
// that id, whatever its kind), else its collage grid preset. Also for Wall Art.
ResolvedCells resolvedCollageCells(const CollageDesign &design, const std::vector<CustomLayout> &layouts);

// The same for a cluster; frameWidth (the moulding width in use, 0 without a
// frame) sizes the grid units only.
ResolvedCells resolvedClusterCells(const ClusterDesign &design, const std::vector<CustomLayout> &layouts, double frameWidth);

} // namespace resolvedcells
