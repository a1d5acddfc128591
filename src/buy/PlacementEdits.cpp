/*
 * Edits the photo placements of whichever design kind is active. A write through modifyPlacement
 * first measures the cell's opening aspect, then applies the change, then clamps zoom and offsets
 * to that aspect. placePhoto writes without that clamp. A drag keeps its picked cell, its starting
 * offsets and the cell it hovers in a PanGesture between calls. At the end, a hover over another
 * cell becomes a swap.
 */
#include "PlacementEdits.h"

#include "DesignFrames.h"
#include "DesignGeometry.h"
#include "PreviewLayout.h"

#include "model/FrameRatios.h"

#include <algorithm>

namespace placementedits {

namespace {

// The placement list of a collage, Wall Art or cluster; none for the others.
std::vector<Placement> *placementList(BuyDesigns &designs)
{
    switch (designs.currentKind()) {
    case ProductKind::collage:
        return &designs.collage.placements;
    case ProductKind::artPanel:
        return &designs.artPanel.placements;
    case ProductKind::cluster:
        return &designs.cluster.placements;
    case ProductKind::single:
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    return nullptr;
}

const std::vector<Placement> *placementList(const BuyDesigns &designs)
{
    // The const_cast lets the const overload share the switch, and the result is handed back as a
    // pointer to const.
    return placementList(const_cast<BuyDesigns &>(designs));
}

Placement &placementToChange(BuyDesigns &designs, int cell)
{
    // A single frame holds one placement; print and canvas have no list and use the current flat
    // design's.
    if (designs.currentKind() == ProductKind::single)
        return designs.single.placement;
    std::vector<Placement> *list = placementList(designs);
    if (!list)
        return designs.currentFlat().placement;
    // Growing the list with default placements lets an edit reach a cell that has none yet; e.g.
    // cell 3 of a two-entry list adds entries 2 and 3.
    if (std::ssize(*list) < cell + 1)
        list->resize(static_cast<size_t>(cell + 1));
    return (*list)[static_cast<size_t>(cell)];
}

} // namespace

double openingAspect(const BuyDesigns &designs, const DesignStudio &studio, int cell)
{
    switch (designs.currentKind()) {
    case ProductKind::single: {
        const AspectRatio ratio = frameratios::frameAspectRatio(designs.single.aspect);
        // A zero height falls back to a square opening, as do cells out of range below.
        return ratio.height > 0 ? ratio.width / ratio.height : 1;
    }
    case ProductKind::collage:
    case ProductKind::artPanel: {
        const CollageDesign &d = designs.currentKind() == ProductKind::artPanel ? designs.artPanel : designs.collage;
        const ResolvedCells r = resolvedcells::resolvedCollageCells(d, studio.customLayouts);
        if (cell < 0 || cell >= std::ssize(r.cells))
            return 1;
        const QRectF &c = r.cells[static_cast<size_t>(cell)];
        // Cells are fractions of the design, scaled by its inches before dividing; e.g. a 0.5 ×
        // 0.25 cell of a 20×16 design is 10 by 4 inches, aspect 2.5.
        const double h = c.height() * r.heightInches;
        return h > 0 ? c.width() * r.widthInches / h : 1;
    }
    case ProductKind::cluster: {
        const ResolvedCells r = DesignGeometry(designs, studio).clusterLayout();
        if (cell < 0 || cell >= std::ssize(r.cells))
            return 1;
        const QRectF &c = r.cells[static_cast<size_t>(cell)];
        // The frame's own mount, so the clamp matches the opening drawn.
        const double border = 2 * (designs.cluster.cellMountInches(cell) + DesignFrames(designs, studio).framedWidthInches());
        // The border comes off both axes; the 0.1-inch floor keeps the ratio finite when mount and
        // frame fill the cell.
        const double w = std::max(c.width() * r.widthInches - border, 0.1);
        const double h = std::max(c.height() * r.heightInches - border, 0.1);
        return w / h;
    }
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    const FlatDesign &flat = designs.currentFlat();
    return flat.heightInches > 0 ? flat.widthInches / flat.heightInches : 1;
}

Placement placement(const BuyDesigns &designs, int cell)
{
    if (designs.currentKind() == ProductKind::single)
        return designs.single.placement;
    if (const std::vector<Placement> *list = placementList(designs))
        return cell >= 0 && cell < std::ssize(*list) ? (*list)[static_cast<size_t>(cell)] : Placement {};
    return designs.currentFlat().placement;
}

void clampPlacement(Placement &p, double a, const std::vector<ImageItem> &items)
{
    // Zoom is clamped first because the offset limits depend on it.
    p.zoom = std::min(std::max(p.zoom, minZoom), maxZoom);
    const auto item = p.imageID ? std::find_if(items.begin(), items.end(), [&](const ImageItem &i) { return i.id == *p.imageID; })
                                : items.end();
    if (item == items.end() || item->pixelWidth <= 0 || item->pixelHeight <= 0) {
        p.offsetX = 0;
        p.offsetY = 0;
        return;
    }
    const double r = double(item->pixelWidth) / double(item->pixelHeight);
    // Each limit is half of how far the photo, at this zoom, reaches past the opening along that
    // axis, measured in opening sizes. The max with 1 gives the axis that fits no overhang at zoom
    // 1. e.g. a 3:2 photo in a square opening at zoom 1 gives limitX = (1.5 − 1)/2 = 0.25 and
    // limitY = 0.
    const double limitX = std::max((p.zoom * std::max(r / a, 1.0) - 1) / 2, 0.0);
    const double limitY = std::max((p.zoom * std::max(a / r, 1.0) - 1) / 2, 0.0);
    p.offsetX = std::min(std::max(p.offsetX, -limitX), limitX);
    p.offsetY = std::min(std::max(p.offsetY, -limitY), limitY);
}

void modifyPlacement(BuyState &state, const DesignStudio &studio, int cell, const std::function<void(Placement &)> &change)
{
    // A negative cell changes nothing.
    if (cell < 0)
        return;
    const double a = openingAspect(state.designs, studio, cell);
    Placement &p = placementToChange(state.designs, cell);
    change(p);
    clampPlacement(p, a, studio.items);
}

void setZoom(BuyState &state, const DesignStudio &studio, int cell, double zoom)
{
    modifyPlacement(state, studio, cell, [zoom](Placement &p) { p.zoom = zoom; });
}

void resetPlacement(BuyState &state, const DesignStudio &studio, int cell)
{
    modifyPlacement(state, studio, cell, [](Placement &p) {
        p.zoom = 1;
        p.offsetX = 0;
        p.offsetY = 0;
    });
}

void setPlacementOffsets(BuyState &state, const DesignStudio &studio, int cell, double x, double y)
{
    modifyPlacement(state, studio, cell, [x, y](Placement &p) {
        p.offsetX = x;
        p.offsetY = y;
    });
}

void reclampPlacement(BuyState &state, const DesignStudio &studio, int cell)
{
    // An empty change applies only the clamp, as swapCells needs once two placements have traded
    // openings.
    modifyPlacement(state, studio, cell, [](Placement &) {});
}

void swapCells(BuyState &state, const DesignStudio &studio, int a, int b)
{
    std::vector<Placement> *list = placementList(state.designs);
    if (!list || a < 0 || b < 0)
        return;
    // Both indices are brought inside the list first; each swapped placement is then clamped to
    // its new opening's aspect.
    if (std::ssize(*list) < std::max(a, b) + 1)
        list->resize(static_cast<size_t>(std::max(a, b) + 1));
    std::swap((*list)[static_cast<size_t>(a)], (*list)[static_cast<size_t>(b)]);
    reclampPlacement(state, studio, a);
    reclampPlacement(state, studio, b);
}

void placePhoto(BuyState &state, const QUuid &photo, int cell)
{
    BuyDesigns &d = state.designs;
    switch (d.currentKind()) {
    case ProductKind::single:
        // Placement fields here are photo, zoom 1 and offsets 0, with no clamp; the three
        // multi-cell kinds hand the photo to their designs' setCellImage.
        d.single.placement = Placement { photo, 1, 0, 0 };
        return;
    case ProductKind::collage:
        d.collage.setCellImage(photo, cell);
        return;
    case ProductKind::artPanel:
        d.artPanel.setCellImage(photo, cell);
        return;
    case ProductKind::cluster:
        d.cluster.setCellImage(photo, cell);
        return;
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    d.currentFlat().placement = Placement { photo, 1, 0, 0 };
}

bool dropPhoto(
    BuyState &state, const DesignStudio &studio, const QStringList &texts, const QPointF &location, const QSizeF &paneSize)
{
    if (texts.isEmpty())
        return false;
    // The photos pane drags the bare 8-4-4-4-12 form; nothing else is a photo.
    const QString text = texts.front();
    // Only text of exactly 36 characters is parsed; anything else leaves a null id, which the next
    // test turns away.
    const QUuid id = text.size() == 36 ? QUuid::fromString(text) : QUuid();
    if (id.isNull() && text.compare(QUuid().toString(QUuid::WithoutBraces), Qt::CaseInsensitive) != 0)
        return false;
    int cell = 0;
    // A single frame always takes cell 0. Other kinds take the cell under the drop point, or the
    // selected cell when the point hits none.
    if (state.designs.currentKind() != ProductKind::single)
        cell = previewlayout::cellAt(previewlayout::layout(state.designs, studio, paneSize), location)
                   .value_or(state.selectedCell);
    placePhoto(state, id, cell);
    // The drop also selects the cell it filled.
    state.selectedCell = cell;
    return true;
}

void panChanged(BuyState &state, PanGesture &pan, const DesignStudio &studio, const QSizeF &paneSize, const QPointF &start,
    const QPointF &location)
{
    const int count = DesignGeometry(state.designs, studio).cellCount();
    const std::vector<PreviewCell> cells = previewlayout::layout(state.designs, studio, paneSize);
    // The first call picks the cell and records its starting offsets. A one-cell design always
    // takes cell 0; otherwise it is the cell under the start point, or the selection.
    if (!pan.cell) {
        const int cell = count == 1 ? 0 : previewlayout::cellAt(cells, start).value_or(state.selectedCell);
        pan.cell = cell;
        state.selectedCell = cell;
        const Placement p = placement(state.designs, cell);
        pan.base = QPointF(p.offsetX, p.offsetY);
    }
    const int panCell = *pan.cell;
    // With two or more cells and a photo in the dragged cell, hovering over another cell turns the
    // drag into a pending swap instead of a pan.
    if (count >= 2 && placement(state.designs, panCell).imageID) {
        const std::optional<int> over = previewlayout::cellAt(cells, location);
        if (over && *over != panCell) {
            // On entering swap mode, the offsets go back to where the drag began, so panning done
            // so far is undone.
            if (!pan.target && pan.base)
                setPlacementOffsets(state, studio, panCell, pan.base->x(), pan.base->y());
            pan.target = over;
            return;
        }
        // Back over its own cell or empty space, the pending swap is dropped and panning resumes.
        pan.target.reset();
    }
    // An empty opening has nothing to pan.
    if (!placement(state.designs, panCell).imageID)
        return;
    const QPointF base = pan.base.value_or(QPointF());
    const QPointF moved = location - start;
    // Offsets follow the whole movement since the start, not the last step, scaled by panFactor;
    // e.g. 140 points right adds 0.5 to offsetX before the clamp.
    modifyPlacement(state, studio, panCell, [&](Placement &p) {
        p.offsetX = base.x() + moved.x() * panFactor;
        p.offsetY = base.y() + moved.y() * panFactor;
    });
}

void panEnded(BuyState &state, PanGesture &pan, const DesignStudio &studio)
{
    // A swap also moves the selection to the target, where the dragged photo now sits.
    if (pan.cell && pan.target && *pan.cell != *pan.target) {
        swapCells(state, studio, *pan.cell, *pan.target);
        state.selectedCell = *pan.target;
    }
    // The gesture is cleared in every case, so the next drag picks its cell afresh.
    pan = PanGesture();
}

} // namespace placementedits
