/*
 * Builds the layouts that the layout designer opens from the preview. For the active design it
 * returns either the custom layout the studio holds, as stored, or a new layout converted from the
 * grid that the collage, Wall Art panel or cluster resolves to. It also makes copies of layouts
 * with fresh ids.
 */
#include "BuyLayouts.h"

#include "BuyTexts.h"
#include "DesignGeometry.h"

#include "model/FrameRatios.h"

namespace buylayouts {

CustomLayout layoutForEditing(const BuyDesigns &designs, const DesignStudio &studio)
{
    const ProductKind kind = designs.currentKind();
    const DesignGeometry geometry(designs, studio);
    // A stored custom layout is returned unchanged, ids included, so no conversion happens for it.
    if (const CustomLayout *custom = geometry.customLayout(kind))
        return *custom;

    ResolvedCells cells;
    FrameAspect aspect = FrameAspect::square;
    // Any kind that is not a cluster is read as a grid: Wall Art uses its panel design, and every
    // other kind uses the collage design.
    if (kind == ProductKind::cluster) {
        cells = geometry.clusterLayout();
        aspect = designs.cluster.eachAspect;
    } else {
        const CollageDesign &design = kind == ProductKind::artPanel ? designs.artPanel : designs.collage;
        cells = resolvedcells::resolvedCollageCells(design, studio.customLayouts);
        aspect = design.cellAspect;
    }
    CustomLayout layout;
    layout.name = buytexts::layoutDisplayName(designs, studio, kind);
    layout.kind = kind;
    // The layout's proportions are the resolved grid's size in inches. Each cell keeps its
    // rectangle as the resolver gave it and takes the ratio of the design's single cell aspect.
    layout.aspectW = cells.widthInches;
    layout.aspectH = cells.heightInches;
    const AspectRatio ratio = frameratios::frameAspectRatio(aspect);
    for (const QRectF &rect : cells.cells) {
        LayoutCell cell;
        cell.x = rect.x();
        cell.y = rect.y();
        cell.w = rect.width();
        cell.h = rect.height();
        cell.shape = CellShape::rectangle;
        cell.aspectW = ratio.width;
        cell.aspectH = ratio.height;
        layout.cells.push_back(cell);
    }
    return layout;
}

CustomLayout duplicateOf(const CustomLayout &source)
{
    CustomLayout copy = source;
    // The layout's id and every cell's id are renewed, so the copy shares no id with its source.
    copy.id = QUuid::createUuid();
    for (LayoutCell &cell : copy.cells)
        cell.id = QUuid::createUuid();
    copy.name = (source.name.isEmpty() ? QStringLiteral("Layout") : source.name) + QStringLiteral(" copy");
    return copy;
}

} // namespace buylayouts
