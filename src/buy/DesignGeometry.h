#pragma once

#include "BuyDesigns.h"
#include "DesignStudio.h"
#include "MountStyle.h"
#include "ProductDrawing.h"
#include "RenderedCell.h"

#include "model/ResolvedCells.h"
#include "model/Result.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

// Sizes, cells and drawings of the Buy screen's active design, in inches,
// computed afresh on every call from the designs and the studio.
class DesignGeometry
{
public:
    DesignGeometry(const BuyDesigns &designs, const DesignStudio &studio);

    // The finished outer size of the active design.
    QSizeF overallSizeInches() const;
    // The cluster's resolved layout with the current frame's width.
    ResolvedCells clusterLayout() const;
    // The custom layout of kind's design (collage, cluster or Wall Art) when
    // the store holds it; null otherwise.
    const CustomLayout *customLayout(ProductKind kind) const;
    // The first photo of the session with that id.
    const ImageItem *imageItem(const std::optional<QUuid> &id) const;
    // The photo's display copy through the image cache; null without one.
    QImage cachedDisplayImage(const ImageItem *item) const;
    // The photo's display copy for a drawing made on another thread: read by
    // the function returned, when it runs, at most maxPixelSize on its longer
    // side (0: as large as it is), never through the image cache. Without
    // pictures (DesignStudio::images) it reads nothing and gives a null image,
    // so that the drawing shows its placeholder, as every product does then;
    // it fails without a photo or a display copy, or when the copy cannot be
    // read.
    std::function<Result<QImage>()> displayImageReading(const ImageItem *item, int maxPixelSize) const;
    // One cell per rectangle for the collage, or for Wall Art when that is the
    // current kind: its placement (or an empty one), photo and shape.
    std::vector<RenderedCell> collageCells(const std::vector<QRectF> &rects) const;
    // The same for the cluster, each cell with its own mount width.
    std::vector<RenderedCell> clusterCells(const std::vector<QRectF> &rects) const;
    // The longest picture side of all frames of the cluster, never below 0.
    double clusterLargestPicture() const;
    // 1 for single, print and canvas; the resolved cells otherwise.
    int cellCount() const;
    // Wall Art's own mount: white 0.97, or clear under a layout with a
    // transparent background; no keyline, never double.
    MountStyle artPanelMountStyle() const;

    // The drawing of the active design at pointsPerInch.
    ProductDrawing productDrawing(double pointsPerInch) const;
    // The factor that puts the longer side at longSide points: divided by the
    // longer side only when that is above one inch, and never below 1.
    static double productImageScale(const QSizeF &overallInches, double longSide);
    // The active design drawn with its longer side at longSide points, at
    // scale 2; null when it cannot be drawn.
    QImage productImage(double longSide) const;

private:
    const CollageDesign &currentCollage() const;
    std::vector<RenderedCell> cellsFor(
        const std::vector<QRectF> &rects, const std::vector<Placement> &placements, const std::vector<CellShape> &shapes) const;

    const BuyDesigns &m_designs;
    const DesignStudio &m_studio;
};

namespace designgeometry {

// Sets the cluster's largest picture to x inches: on a grid preset the size of
// each picture (at least 4); on a custom layout the overall size that makes the
// largest framed cell's picture x (at least 6). A missing or empty custom
// layout changes nothing.
void setClusterLargestPicture(BuyDesigns &designs, const DesignStudio &studio, double x);

} // namespace designgeometry
