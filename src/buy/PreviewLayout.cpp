/*
 * Maps the active design's cells from fractions of the product into preview pane points, so the
 * preview can draw them and hit-test them. pointsPerInch and productOrigin fix the product's scale
 * and its centred corner. layout picks the cells for the product kind, and place scales them into
 * points. cellAt finds the cell under a point, and the shadow helpers decide on and paint the
 * single product shadow.
 */
#include "PreviewLayout.h"

#include "DesignFrames.h"
#include "DesignGeometry.h"
#include "ProductDrawing.h"
#include "SoftShadows.h"

#include <algorithm>

namespace previewlayout {

double pointsPerInch(const QSizeF &pane, const QSizeF &productInches)
{
    // Clamping to 1 keeps the scale positive when fitPointsPerInch returns 0, as it does for an
    // empty product or a pane no larger than its margins.
    return std::max(productdrawing::fitPointsPerInch(productInches, pane, margin), 1.0);
}

QPointF productOrigin(const QSizeF &pane, const QSizeF &productInches)
{
    const double p = pointsPerInch(pane, productInches);
    // Half of the unused space goes on each side. For example, a 500-point-wide pane with a
    // 10-inch product at 40 points per inch gives x = (500 - 400) / 2 = 50.
    return { (pane.width() - productInches.width() * p) / 2, (pane.height() - productInches.height() * p) / 2 };
}

namespace {

std::vector<PreviewCell> place(const ResolvedCells &cells, const QPointF &origin, double p)
{
    std::vector<PreviewCell> out;
    out.reserve(cells.cells.size());
    // Cell rectangles are fractions of the whole cell area, and a and b are that area's width and
    // height in points. A cell at x 0.5 in a 20-inch-wide area at 10 points per inch starts 100
    // points right of the origin.
    const double a = cells.widthInches * p;
    const double b = cells.heightInches * p;
    for (size_t i = 0; i < cells.cells.size(); ++i) {
        const QRectF &u = cells.cells[i];
        out.push_back(
            { static_cast<int>(i), QRectF(u.x() * a + origin.x(), u.y() * b + origin.y(), u.width() * a, u.height() * b) });
    }
    return out;
}

} // namespace

std::vector<PreviewCell> layout(const BuyDesigns &designs, const DesignStudio &studio, const QSizeF &pane)
{
    const DesignGeometry geometry(designs, studio);
    const QSizeF product = geometry.overallSizeInches();
    const double p = pointsPerInch(pane, product);
    const QPointF o = productOrigin(pane, product);
    switch (designs.currentKind()) {
    case ProductKind::collage:
    case ProductKind::artPanel: {
        const bool wallArt = designs.currentKind() == ProductKind::artPanel;
        const CollageDesign &design = wallArt ? designs.artPanel : designs.collage;
        // Collage cells sit inside the mount and, for a collage, inside the frame as well. Both
        // push the cells in by the same amount on x and on y; Wall Art adds no frame width.
        const double f = wallArt ? 0 : DesignFrames(designs, studio).framedWidthInches();
        const double shift = (design.mountInches + f) * p;
        return place(resolvedcells::resolvedCollageCells(design, studio.customLayouts), o + QPointF(shift, shift), p);
    }
    case ProductKind::cluster:
        return place(geometry.clusterLayout(), o, p);
    case ProductKind::single:
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    // Single, print and canvas have no cells to pick from, so they get an empty list.
    return {};
}

std::optional<int> cellAt(const std::vector<PreviewCell> &cells, const QPointF &point)
{
    // A rectangle holds its top and left edges, not its bottom and right
    // ones, so of two cells that touch the later one takes the shared edge.
    for (const PreviewCell &cell : cells) {
        const QRectF &r = cell.rect;
        if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom())
            return cell.index;
    }
    return std::nullopt;
}

bool castsProductShadow(const BuyDesigns &designs, const DesignStudio &studio)
{
    const ProductKind kind = designs.currentKind();
    // A cluster's frames cast their own shadows, so the product casts none as a whole.
    if (kind == ProductKind::cluster)
        return false;
    const CustomLayout *art
        = kind == ProductKind::artPanel ? DesignGeometry(designs, studio).customLayout(ProductKind::artPanel) : nullptr;
    // Only a Wall Art whose custom layout has a transparent background skips the shadow; a Wall
    // Art with no custom layout still casts one.
    return !(art && art->transparentBackground);
}

void paintProductShadow(QPainter &painter, const QRectF &drawn)
{
    softshadows::paintDropShadow(painter, drawn, QColor::fromRgbF(0, 0, 0, 0.35f), 10, QPointF(0, 5));
}

} // namespace previewlayout
