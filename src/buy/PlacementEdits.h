#pragma once

#include "BuyState.h"
#include "DesignStudio.h"

#include "model/Placement.h"

#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

// What the Buy screen's preview does to the placements of the active design:
// drops, clicks, zoom, pan and swap, each held inside its opening by the
// clamp. All act on the design of the current kind.
namespace placementedits {

// One point of drag moves a photo by this fraction of its opening.
inline constexpr double panFactor = 1.0 / 280;
inline constexpr double minZoom = 1;
inline constexpr double maxZoom = 4;

// Width over height of cell i's photo opening in the active design.
double openingAspect(const BuyDesigns &designs, const DesignStudio &studio, int cell);
// Cell i's placement, or an empty one beyond the design's list.
Placement placement(const BuyDesigns &designs, int cell);
// Zoom into 1…4, offsets within the photo's overhang of the opening; without
// a known photo of some pixel size, offsets 0.
void clampPlacement(Placement &placement, double openingAspect, const std::vector<ImageItem> &items);

// Applies change to cell i (growing a collage's or cluster's list up to it),
// then the clamp.
void modifyPlacement(BuyState &state, const DesignStudio &studio, int cell, const std::function<void(Placement &)> &change);
void setZoom(BuyState &state, const DesignStudio &studio, int cell, double zoom);
void resetPlacement(BuyState &state, const DesignStudio &studio, int cell);
void setPlacementOffsets(BuyState &state, const DesignStudio &studio, int cell, double x, double y);
void reclampPlacement(BuyState &state, const DesignStudio &studio, int cell);
// Exchanges two cells' placements of a collage, Wall Art or cluster.
void swapCells(BuyState &state, const DesignStudio &studio, int a, int b);

// Puts the photo into cell i at zoom 1 and no offsets; the id is not looked up.
void placePhoto(BuyState &state, const QUuid &photo, int cell);
// The drop of dragged texts at a point of a pane of paneSize: the first text
// must be a photo id. Gives whether the drop was taken.
bool dropPhoto(
    BuyState &state, const DesignStudio &studio, const QStringList &texts, const QPointF &location, const QSizeF &paneSize);

// A drag on the preview while it lasts, kept by the preview: the cell it
// picked, that cell's offsets when it began and the other cell it is over.
struct PanGesture
{
    std::optional<int> cell;
    std::optional<QPointF> base;
    std::optional<int> target;
};

// One change of the drag on a preview of paneSize, in pane points; the first
// one picks the cell. Only that first one changes more of the state than the
// placements.
void panChanged(BuyState &state, PanGesture &pan, const DesignStudio &studio, const QSizeF &paneSize, const QPointF &start,
    const QPointF &location);
// The end of that drag: swaps when it ends over another cell.
void panEnded(BuyState &state, PanGesture &pan, const DesignStudio &studio);

} // namespace placementedits
