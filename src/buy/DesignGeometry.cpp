/*
 * Measures and draws the current product from BuyDesigns and the studio. It gives the overall size
 * in inches, the resolved cell rectangles, the cluster's largest picture, the cell count, and a
 * ProductDrawing variant that is rendered into the product image. Frame widths and mount styles
 * come from a DesignFrames built over the same references. Cell layouts come from the
 * resolvedcells functions, which for the cluster take the frame width as input.
 * setClusterLargestPicture is the inverse of clusterLargestPicture: it solves the stored sizes for
 * a wanted largest picture.
 */
#include "DesignGeometry.h"

#include "DesignFrames.h"
#include "DesignImages.h"

#include "store/OutsidePicture.h"

#include <algorithm>
#include <cmath>

DesignGeometry::DesignGeometry(const BuyDesigns &designs, const DesignStudio &studio)
    : m_designs(designs)
    , m_studio(studio)
{
}

QSizeF DesignGeometry::overallSizeInches() const
{
    const double frame = DesignFrames(m_designs, m_studio).framedWidthInches();
    switch (m_designs.currentKind()) {
    case ProductKind::single: {
        const FramedDesign &d = m_designs.single;
        const QSizeF picture = frameratios::pictureSize(d.aspect, d.imageInches);
        // Example: an 8 by 10 picture with a 2 inch mount and a 1 inch frame gives 14 by 16.
        const double border = 2 * d.mountInches + 2 * frame;
        return { picture.width() + border, picture.height() + border };
    }
    case ProductKind::collage: {
        const ResolvedCells r = resolvedcells::resolvedCollageCells(m_designs.collage, m_studio.customLayouts);
        const double border = 2 * m_designs.collage.mountInches + 2 * frame;
        return { r.widthInches + border, r.heightInches + border };
    }
    case ProductKind::cluster: {
        const ResolvedCells r = clusterLayout();
        // The cluster's resolved layout was computed with the frame width passed in, so no border
        // is added here.
        return { r.widthInches, r.heightInches };
    }
    case ProductKind::artPanel: {
        const ResolvedCells r = resolvedcells::resolvedCollageCells(m_designs.artPanel, m_studio.customLayouts);
        // Wall Art adds its mount on each side but no frame.
        const double border = 2 * m_designs.artPanel.mountInches;
        return { r.widthInches + border, r.heightInches + border };
    }
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    // Only print and canvas reach this point; their size is the flat design's own width and
    // height.
    const FlatDesign &flat = m_designs.currentFlat();
    return { flat.widthInches, flat.heightInches };
}

ResolvedCells DesignGeometry::clusterLayout() const
{
    return resolvedcells::resolvedClusterCells(
        m_designs.cluster, m_studio.customLayouts, DesignFrames(m_designs, m_studio).framedWidthInches());
}

const CustomLayout *DesignGeometry::customLayout(ProductKind kind) const
{
    std::optional<QUuid> id;
    if (kind == ProductKind::collage)
        id = m_designs.collage.customLayoutID;
    else if (kind == ProductKind::cluster)
        id = m_designs.cluster.customLayoutID;
    else if (kind == ProductKind::artPanel)
        id = m_designs.artPanel.customLayoutID;
    if (!id)
        return nullptr;
    const auto &layouts = m_studio.customLayouts;
    const auto it = std::find_if(layouts.begin(), layouts.end(), [&](const CustomLayout &l) { return l.id == *id; });
    return it == layouts.end() ? nullptr : &*it;
}

const ImageItem *DesignGeometry::imageItem(const std::optional<QUuid> &id) const
{
    if (!id)
        return nullptr;
    const auto &items = m_studio.items;
    const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem &i) { return i.id == *id; });
    return it == items.end() ? nullptr : &*it;
}

QImage DesignGeometry::cachedDisplayImage(const ImageItem *item) const
{
    return m_studio.images ? m_studio.images->displayImage(item) : QImage();
}

std::function<Result<QImage>()> DesignGeometry::displayImageReading(const ImageItem *item, int maxPixelSize) const
{
    // Without an image service the reader yields an empty image rather than a failure.
    if (!m_studio.images)
        return [] { return Result<QImage>(QImage()); };
    if (!item || item->displayPath.isEmpty())
        return [] { return Result<QImage>(Failure { QStringLiteral("No display copy") }); };
    // The lambda captures the path and size by value, so running it does not touch this object or
    // the item.
    return [path = item->displayPath, maxPixelSize] { return outsidepicture::readOutsidePicture(path, maxPixelSize); };
}

const CollageDesign &DesignGeometry::currentCollage() const
{
    return m_designs.currentKind() == ProductKind::artPanel ? m_designs.artPanel : m_designs.collage;
}

std::vector<RenderedCell> DesignGeometry::cellsFor(
    const std::vector<QRectF> &rects, const std::vector<Placement> &placements, const std::vector<CellShape> &shapes) const
{
    std::vector<RenderedCell> cells;
    cells.reserve(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        RenderedCell cell;
        cell.id = static_cast<int>(i);
        cell.rect = rects[i];
        // Missing placements become default ones and missing shapes become rectangles, so the
        // rects alone decide the cell count. Each cell's id is its index.
        cell.placement = i < placements.size() ? placements[i] : Placement {};
        cell.image = cachedDisplayImage(imageItem(cell.placement.imageID));
        cell.shape = i < shapes.size() ? shapes[i] : CellShape::rectangle;
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<RenderedCell> DesignGeometry::collageCells(const std::vector<QRectF> &rects) const
{
    const bool wallArt = m_designs.currentKind() == ProductKind::artPanel;
    const CollageDesign &design = currentCollage();
    std::vector<CellShape> shapes;
    // Shapes come from the custom layout in cell order. On a preset grid the list stays empty and
    // every cell is a rectangle.
    if (const CustomLayout *layout = customLayout(wallArt ? ProductKind::artPanel : ProductKind::collage)) {
        for (const LayoutCell &c : layout->cells)
            shapes.push_back(c.shape);
    }
    return cellsFor(rects, design.placements, shapes);
}

std::vector<RenderedCell> DesignGeometry::clusterCells(const std::vector<QRectF> &rects) const
{
    std::vector<RenderedCell> cells = cellsFor(rects, m_designs.cluster.placements, {});
    for (RenderedCell &cell : cells)
        cell.mountInches = m_designs.cluster.cellMountInches(cell.id);
    return cells;
}

double DesignGeometry::clusterLargestPicture() const
{
    const ResolvedCells layout = clusterLayout();
    const double f = DesignFrames(m_designs, m_studio).framedWidthInches();
    double largest = 0;
    for (size_t i = 0; i < layout.cells.size(); ++i) {
        const QRectF &c = layout.cells[i];
        const double border = 2 * (m_designs.cluster.cellMountInches(static_cast<qsizetype>(i)) + f);
        // Cell rects are fractions of the overall size. Example: a cell 0.5 wide on a 26 inch
        // layout, with a 1 inch mount and a 0.5 inch frame, gives 13 − 3 = 10 inches.
        largest = std::max(largest, c.width() * layout.widthInches - border);
        largest = std::max(largest, c.height() * layout.heightInches - border);
    }
    return largest;
}

int DesignGeometry::cellCount() const
{
    switch (m_designs.currentKind()) {
    case ProductKind::collage:
    case ProductKind::artPanel:
        return static_cast<int>(resolvedcells::resolvedCollageCells(currentCollage(), m_studio.customLayouts).cells.size());
    case ProductKind::cluster:
        return static_cast<int>(clusterLayout().cells.size());
    case ProductKind::single:
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    // Single, print and canvas count as one cell.
    return 1;
}

MountStyle DesignGeometry::artPanelMountStyle() const
{
    MountStyle style;
    const CustomLayout *layout = customLayout(ProductKind::artPanel);
    // Only a custom Wall Art layout with a transparent background changes the fill; otherwise the
    // default style is returned.
    if (layout && layout->transparentBackground)
        style.fill = QColor(Qt::transparent);
    return style;
}

ProductDrawing DesignGeometry::productDrawing(double pointsPerInch) const
{
    const double p = pointsPerInch;
    const DesignFrames frames(m_designs, m_studio);
    switch (m_designs.currentKind()) {
    case ProductKind::single: {
        const FramedDesign &d = m_designs.single;
        const FrameStyle *frame = frames.currentFrame();
        return FramedAssemblyDrawing { d, frame ? std::optional<FrameStyle>(*frame) : std::nullopt,
            cachedDisplayImage(imageItem(d.placement.imageID)), frames.frameSwatchImage(), p, frames.mountStyle() };
    }
    case ProductKind::collage: {
        const ResolvedCells r = resolvedcells::resolvedCollageCells(m_designs.collage, m_studio.customLayouts);
        return CollageDrawing { QSizeF(r.widthInches, r.heightInches), m_designs.collage.mountInches, frames.framedWidthInches(),
            frames.frameSwatchImage(), collageCells(r.cells), p, frames.mountStyle() };
    }
    case ProductKind::cluster: {
        const ResolvedCells r = clusterLayout();
        return ClusterDrawing { QSizeF(r.widthInches, r.heightInches), m_designs.cluster.mountInches, frames.framedWidthInches(),
            frames.frameSwatchImage(), clusterCells(r.cells), p, frames.mountStyle() };
    }
    case ProductKind::artPanel: {
        const ResolvedCells r = resolvedcells::resolvedCollageCells(m_designs.artPanel, m_studio.customLayouts);
        // Wall Art is drawn with a frame width of 0 and no swatch.
        return CollageDrawing { QSizeF(r.widthInches, r.heightInches), m_designs.artPanel.mountInches, 0, QImage(),
            collageCells(r.cells), p, artPanelMountStyle() };
    }
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    const FlatDesign &flat = m_designs.currentFlat();
    return FlatProductDrawing { flat.widthInches, flat.heightInches, cachedDisplayImage(imageItem(flat.placement.imageID)),
        flat.placement, p };
}

double DesignGeometry::productImageScale(const QSizeF &overallInches, double longSide)
{
    const double g = std::max(overallInches.width(), overallInches.height());
    // Gives the points per inch that fit the long side into longSide. Example: 20 by 30 inches
    // with 1100 gives about 36.7. A side of 1 inch or less uses longSide unchanged, and a
    // non-finite result or one under 1 becomes 1.
    const double p = g > 1 ? longSide / g : longSide;
    return std::isfinite(p) ? std::max(p, 1.0) : 1.0;
}

QImage DesignGeometry::productImage(double longSide) const
{
    return productdrawing::renderProductDrawing(productDrawing(productImageScale(overallSizeInches(), longSide)), 2);
}

namespace designgeometry {

void setClusterLargestPicture(BuyDesigns &designs, const DesignStudio &studio, double x)
{
    ClusterDesign &cluster = designs.cluster;
    if (!std::isfinite(x))
        return;
    // On a preset layout the wanted size is stored directly, with a floor of 4 inches.
    if (!cluster.customLayoutID) {
        cluster.eachInches = std::max(x, 4.0);
        return;
    }
    const CustomLayout *layout = DesignGeometry(designs, studio).customLayout(ProductKind::cluster);
    // A missing or empty custom layout leaves the design unchanged.
    if (!layout || layout->cells.empty())
        return;
    const double f = DesignFrames(designs, studio).framedWidthInches();
    const double r = layout->canvasAspect();
    // Cells are scaled into the canvas aspect. A wide canvas keeps widths and divides heights by
    // r; a tall one multiplies widths by r.
    const double sx = r >= 1 ? 1.0 : r;
    const double sy = r >= 1 ? 1.0 / r : 1.0;
    double s = 0;
    double d = 0;
    for (size_t i = 0; i < layout->cells.size(); ++i) {
        const LayoutCell &c = layout->cells[i];
        const double border = 2 * (cluster.cellMountInches(static_cast<qsizetype>(i)) + f);
        const double w = c.w * sx;
        const double h = c.h * sy;
        // s tracks the largest scaled cell side, and d the border of the cell that set it. A cell
        // sets it when its width beats s, or when its height beats both s and its width.
        if (w > s || h > std::max(s, w))
            d = border;
        s = std::max({ s, w, h });
    }
    if (s > 0) {
        // The overall size is chosen so that the largest side times overall, minus its border,
        // equals x, with a floor of 6 inches. Example: r = 2 and one cell 0.5 by 0.8 scale to 0.5
        // by 0.4; with a border of 3 and x = 10 this gives (10 + 3) / 0.5 = 26.
        const double overall = std::max((x + d) / s, 6.0);
        // A non-finite result leaves the stored overall size alone.
        if (std::isfinite(overall))
            cluster.overallInches = overall;
    }
}

} // namespace designgeometry
