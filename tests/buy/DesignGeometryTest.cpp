// Sizes, cells, the cluster's largest picture and the product image of the
// Buy screen's active design, from the worked examples.
#include "buy/DesignGeometry.h"

#include "ProductFixtures.h"
#include "TestStudio.h"

#include "buy/DesignImages.h"
#include "store/ImageCache.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Overall size of the active design in inches, read through DesignGeometry.
QSizeF overall(const BuyDesigns &designs, const TestStudio &data)
{
    const DesignStudio studio = data.studio();
    return DesignGeometry(designs, studio).overallSizeInches();
}

// Returns designs whose currentKind is kind. Framed kinds set framedKind and keep the default
// category; flat kinds set only the category.
BuyDesigns ofKind(ProductKind kind)
{
    BuyDesigns d;
    switch (kind) {
    case ProductKind::single:
    case ProductKind::collage:
    case ProductKind::cluster:
        d.framedKind = kind;
        break;
    case ProductKind::print:
        d.category = ProductCategory::print;
        break;
    case ProductKind::canvas:
        d.category = ProductCategory::canvas;
        break;
    case ProductKind::artPanel:
        d.category = ProductCategory::artPanel;
        break;
    }
    return d;
}

} // namespace

TEST(DesignGeometry, OverallSizeOfEveryKind)
{
    TestStudio data;
    // addFrame(1) adds a frame that the collage comment below counts as 1 inch on each side.
    const QUuid frame = data.addFrame(1);

    BuyDesigns single = ofKind(ProductKind::single);
    single.single.frameID = frame;
    // The default single design is 16.8 × 20 inches without a frame (see the product image test
    // below), and the frame adds 2 × 1 inch each way.
    EXPECT_EQ(overall(single, data), QSizeF(18.8, 22));
    // A 10 inch square with no mount and no frame is exactly its image size.
    single.single = FramedDesign { FrameAspect::square, 10, 0, std::nullopt, false, std::nullopt, {} };
    EXPECT_EQ(overall(single, data), QSizeF(10, 10));
    single.single.aspect = FrameAspect::landscape32;
    single.single.imageInches = 15;
    // imageInches sets the long side, so a 3:2 landscape at 15 inches is 15 × 10.
    EXPECT_EQ(overall(single, data), QSizeF(15, 10));

    BuyDesigns collage = ofKind(ProductKind::collage);
    collage.collage.frameID = frame;
    EXPECT_EQ(overall(collage, data), QSizeF(26.5, 26.5)); // 20.5 + 2 × 2 + 2 × 1

    BuyDesigns cluster = ofKind(ProductKind::cluster);
    cluster.cluster.frameID = frame;
    EXPECT_EQ(overall(cluster, data), QSizeF(43, 15)); // the resolver counts frames and mounts

    // Wall Art adds its mount but never a frame, even with one chosen.
    BuyDesigns art = ofKind(ProductKind::artPanel);
    art.artPanel.frameID = frame;
    art.artPanel.mountInches = 1;
    art.collage.frameID = frame;
    // Two 10 inch cells with the 0.25 gap between them, plus 1 inch of mount on each side. Neither
    // the art panel's frame nor the collage's frame is added.
    EXPECT_EQ(overall(art, data), QSizeF(2 * 10 + 0.25 + 2, 2 * 10 + 0.25 + 2));

    EXPECT_EQ(overall(ofKind(ProductKind::print), data), QSizeF(10, 8));
    EXPECT_EQ(overall(ofKind(ProductKind::canvas), data), QSizeF(20, 20));
    BuyDesigns album = ofKind(ProductKind::print);
    album.category = ProductCategory::album;
    // Album has no size of its own and reads the print design's 10 × 8.
    EXPECT_EQ(overall(album, data), QSizeF(10, 8));
}

TEST(DesignGeometry, CollageCellsTakePlacementsAndShapesByIndex)
{
    TestStudio data;
    ImageItem photo;
    data.items.push_back(photo);
    CustomLayout six;
    for (int i = 0; i < 6; ++i) {
        LayoutCell c;
        // Six cells laid out in three columns and two rows; only cell 1 is oval.
        c.x = (i % 3) / 3.0;
        c.y = (i / 3) / 2.0;
        c.shape = i == 1 ? CellShape::oval : CellShape::rectangle;
        six.cells.push_back(c);
    }
    six.cells.push_back(LayoutCell {}); // a surplus shape is ignored below
    data.layouts.push_back(six);

    BuyDesigns d = ofKind(ProductKind::collage);
    d.collage.customLayoutID = six.id;
    for (int i = 0; i < 7; ++i)
        d.collage.placements.push_back(Placement { i < 4 ? std::optional<QUuid>(photo.id) : std::nullopt, 1.5, 0.1, 0 });
    const DesignStudio studio = data.studio();
    const DesignGeometry geometry(d, studio);
    const ResolvedCells r = resolvedcells::resolvedCollageCells(d.collage, data.layouts);
    // Only the first six resolved rectangles are passed, and one cell comes back per rectangle, in
    // order.
    std::vector<QRectF> rects(r.cells.begin(), r.cells.begin() + 6);
    const std::vector<RenderedCell> cells = geometry.collageCells(rects);
    ASSERT_EQ(cells.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].id, i);
        EXPECT_EQ(cells[i].rect, rects[i]);
        EXPECT_EQ(cells[i].placement, d.collage.placements[i]);
        EXPECT_EQ(cells[i].shape, i == 1 ? CellShape::oval : CellShape::rectangle);
        // Collage cells never carry a mount of their own.
        EXPECT_FALSE(cells[i].mountInches);
    }
    // More cells than placements: fresh placements.
    d.collage.placements.resize(4);
    // Index 5 is past the four remaining placements, so that cell gets a default Placement.
    EXPECT_EQ(geometry.collageCells(rects)[5].placement, Placement {});
    // cellCount counts the layout's seven cells, including the surplus one, not the rectangles
    // passed in.
    EXPECT_EQ(geometry.cellCount(), 7);

    // A deleted layout: the grid preset, all rectangles.
    data.layouts.clear();
    const DesignStudio without = data.studio();
    const DesignGeometry fallback(d, without);
    // Without its layout, the collage falls back to its "2x2" grid preset, which has four
    // rectangular cells.
    EXPECT_EQ(fallback.cellCount(), 4);
    for (const RenderedCell &c : fallback.collageCells(resolvedcells::resolvedCollageCells(d.collage, {}).cells))
        EXPECT_EQ(c.shape, CellShape::rectangle);
}

TEST(DesignGeometry, WallArtUsesItsOwnLayoutAndBackground)
{
    TestStudio data;
    CustomLayout clear;
    clear.kind = ProductKind::artPanel;
    clear.transparentBackground = true;
    LayoutCell round;
    round.shape = CellShape::circle;
    clear.cells = { round };
    data.layouts.push_back(clear);

    BuyDesigns d = ofKind(ProductKind::artPanel);
    const DesignStudio studio = data.studio();
    // Before a layout is chosen, the art panel shows the default mount style.
    EXPECT_EQ(DesignGeometry(d, studio).artPanelMountStyle(), MountStyle {});
    d.artPanel.customLayoutID = clear.id;
    // Clearing the collage's layout shows that the art panel reads only its own customLayoutID.
    d.collage.customLayoutID = std::nullopt;
    const DesignGeometry geometry(d, studio);
    const MountStyle style = geometry.artPanelMountStyle();
    // A transparent background layout gives a fully transparent fill with no keyline and no double
    // mount.
    EXPECT_EQ(style.fill.alpha(), 0);
    EXPECT_FALSE(style.keyline);
    EXPECT_FALSE(style.isDouble);
    EXPECT_EQ(geometry.collageCells({ QRectF(0, 0, 1, 1) })[0].shape, CellShape::circle);

    // Wall Art is drawn as a collage, with no frame width and no swatch.
    const ProductDrawing view = geometry.productDrawing(10);
    const auto *collage = std::get_if<CollageDrawing>(&view);
    ASSERT_TRUE(collage);
    EXPECT_EQ(collage->frameWidthInches, 0);
    EXPECT_TRUE(collage->frameSwatch.isNull());
    EXPECT_EQ(collage->mountStyle.fill.alpha(), 0);
}

TEST(DesignGeometry, ProductImageScaleDividesOnlyAboveOneInch)
{
    struct Case
    {
        QSizeF inches;
        double longSide;
        double scale;
    };
    // The long side is divided into longSide only when it exceeds 1 inch. 45 × 30 gives 900 / 45 =
    // 20 and 10 × 20 gives 1100 / 20 = 55. Sizes up to 1 inch, including zero, keep longSide as
    // the scale. The 1200 inch row shows the result held at 1 rather than 0.75.
    const Case cases[] = {
        { { 45, 30 }, 900, 20 },
        { { 0.5, 0.5 }, 900, 900 },
        { { 1200, 10 }, 900, 1 },
        { { 10, 20 }, 1100, 55 },
        { { 0, 0 }, 760, 760 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.inches.width() << "x" << c.inches.height());
        EXPECT_DOUBLE_EQ(DesignGeometry::productImageScale(c.inches, c.longSide), c.scale);
    }

    TestStudio data;
    BuyDesigns tiny = ofKind(ProductKind::print);
    tiny.printDesign.widthInches = 0.5;
    tiny.printDesign.heightInches = 0.5;
    const DesignStudio studio = data.studio();
    const QImage image = DesignGeometry(tiny, studio).productImage(900);
    EXPECT_EQ(image.size(), QSize(900, 900)); // 0.5 × 900 points at scale 2
    EXPECT_EQ(image.devicePixelRatio(), 2);

    // The long side of 20 inches at 1100 gives scale 55, so 924 × 1100 points. The pixel ratio of
    // 2 doubles that to the pixel size expected.
    BuyDesigns single = ofKind(ProductKind::single);
    EXPECT_EQ(DesignGeometry(single, studio).productImage(1100).size(), QSize(1848, 2200)); // 16.8 × 20 inches at 55
}

TEST(DesignGeometry, ClusterLargestPictureNeverNegative)
{
    TestStudio data;
    const QUuid frame = data.addFrame(1);
    BuyDesigns d = ofKind(ProductKind::cluster);
    d.cluster.frameID = frame;
    const DesignStudio studio = data.studio();
    // With no custom layout, the largest picture is the grid's per-picture size.
    EXPECT_DOUBLE_EQ(DesignGeometry(d, studio).clusterLargestPicture(), 10); // the grid's eachInches

    CustomLayout empty;
    empty.kind = ProductKind::cluster;
    CustomLayout narrow = empty;
    narrow.id = QUuid::createUuid();
    // This cell is only 0.05 of the cluster's width. That is too little to hold the mount and
    // frame on both sides, and the result is clamped to 0.
    narrow.cells = { LayoutCell { QUuid::createUuid(), 0, 0, 0.05, 0.05, CellShape::rectangle, 1, 1, std::nullopt } };
    data.layouts = { empty, narrow };
    const DesignStudio custom = data.studio();
    d.cluster.customLayoutID = empty.id;
    EXPECT_EQ(DesignGeometry(d, custom).clusterLargestPicture(), 0);
    d.cluster.customLayoutID = narrow.id;
    EXPECT_EQ(DesignGeometry(d, custom).clusterLargestPicture(), 0); // mount and frame wider than the cell

    // A frame's own mount counts: 0.5 × 36 − 2 × (0 + 1).
    narrow.cells[0].w = 0.5;
    data.layouts = { narrow };
    // Zeroing the cell mounts leaves only the 1 inch frame subtracted from each side of the 18
    // inch cell.
    d.cluster.setCellMountInches(0, 0);
    const DesignStudio own = data.studio();
    EXPECT_DOUBLE_EQ(DesignGeometry(d, own).clusterLargestPicture(), 16);
    EXPECT_EQ(DesignGeometry(d, own).clusterCells({ QRectF(0, 0, 1, 1), QRectF() })[1].mountInches, 1.5);
}

TEST(DesignGeometry, SettingTheLargestPictureResizesTheCluster)
{
    TestStudio data;
    BuyDesigns d = ofKind(ProductKind::cluster);
    // A size below 4 is raised to 4.
    designgeometry::setClusterLargestPicture(d, data.studio(), 3);
    EXPECT_EQ(d.cluster.eachInches, 4);
    designgeometry::setClusterLargestPicture(d, data.studio(), 12);
    EXPECT_EQ(d.cluster.eachInches, 12);
    // NaN is ignored and the previous 12 stays.
    designgeometry::setClusterLargestPicture(d, data.studio(), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(d.cluster.eachInches, 12);

    CustomLayout one;
    one.kind = ProductKind::cluster;
    // A single cell 0.5 of the width and 0.4 of the height. With the 1 inch mount, each picture
    // gains 2 inches before being divided by the cell's share.
    one.cells = { LayoutCell { QUuid::createUuid(), 0.1, 0.1, 0.5, 0.4, CellShape::rectangle, 1, 1, std::nullopt } };
    data.layouts = { one };
    d.cluster.customLayoutID = one.id;
    d.cluster.mountInches = 1;
    const DesignStudio studio = data.studio();
    struct Case
    {
        double aspectW;
        double aspectH;
        double x;
        double overall;
    };
    const Case cases[] = {
        { 1, 1, 10, 24 }, // (10 + 2) / 0.5
        { 1, 1, 0.5, 6 }, // 5 is raised to 6
        { 2, 1, 10, 24 }, // wide: heights shrink, the width 0.5 stays largest
        { 1, 2, 10, 30 }, // tall: widths shrink to 0.25, the height 0.4 leads: 12 / 0.4
        { 0, 1, 10, 30 }, // a zero width part reads as 0.05
        { -4, 1, 10, 30 }, // and so does a negative one
        { 1, 0, 10, 24 }, // a zero height part reads as square
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.aspectW << ":" << c.aspectH << " x " << c.x);
        data.layouts[0].aspectW = c.aspectW;
        data.layouts[0].aspectH = c.aspectH;
        // Reset each row so that no row depends on the one before.
        d.cluster.overallInches = 36;
        designgeometry::setClusterLargestPicture(d, studio, c.x);
        // The result comes from a division, so it is compared with a tolerance.
        EXPECT_NEAR(d.cluster.overallInches, c.overall, 1e-9);
        EXPECT_EQ(d.cluster.eachInches, 12); // the grid's size is left alone
    }

    // A layout that is missing or has no cells changes nothing.
    d.cluster.overallInches = 36;
    data.layouts[0].cells.clear();
    // With no cells there is no share to divide by, so the size is left at 36.
    designgeometry::setClusterLargestPicture(d, studio, 30);
    EXPECT_EQ(d.cluster.overallInches, 36);
    d.cluster.customLayoutID = QUuid::createUuid();
    // An id that names no layout also leaves the size unchanged.
    designgeometry::setClusterLargestPicture(d, studio, 30);
    EXPECT_EQ(d.cluster.overallInches, 36);
}

TEST(DesignGeometry, CellCountPerKind)
{
    TestStudio data;
    const DesignStudio studio = data.studio();
    struct Case
    {
        ProductKind kind;
        int count;
    };
    // The expected counts follow the default presets: 2x2 for the collage and art panel, 1x3 for
    // the cluster, and one cell for each single-picture kind.
    const Case cases[] = { { ProductKind::single, 1 }, { ProductKind::print, 1 }, { ProductKind::canvas, 1 },
        { ProductKind::collage, 4 }, { ProductKind::cluster, 3 }, { ProductKind::artPanel, 4 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        BuyDesigns d = ofKind(c.kind);
        // Giving the single and print placements a photo id does not change any count.
        d.single.placement.imageID = QUuid::createUuid();
        d.printDesign.placement.imageID = QUuid::createUuid();
        EXPECT_EQ(DesignGeometry(d, studio).cellCount(), c.count);
    }
}

TEST(DesignGeometry, ProductViewCarriesTheDesignsPicturesAndMount)
{
    QTemporaryDir dir;
    ImageCache cache(10);
    QDir(dir.path()).mkpath(QStringLiteral("frames"));
    // The swatch file lives in the temporary frames folder. Oak stores a path elsewhere, and only
    // its file name is used to find the file.
    ASSERT_TRUE(productfixtures::swatch().save(dir.filePath(QStringLiteral("frames/Oak_20mm.png"))));
    ImageItem photo;
    photo.displayPath = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(productfixtures::quadrantPhoto().save(photo.displayPath));
    const DesignImages images(cache, dir.filePath(QStringLiteral("frames")));

    TestStudio data;
    data.images = &images;
    // The photo is the second item, so it is found by its id, not by its position.
    data.items = { ImageItem {}, photo };
    FrameStyle oak;
    oak.swatchPath = QStringLiteral("/Users/someone/Pictures/Oak_20mm.png");
    // 20 mm expressed in inches.
    oak.widthInchesParsed = 20 / 25.4;
    data.frames = { oak };
    const DesignStudio studio = data.studio();

    BuyDesigns d = ofKind(ProductKind::single);
    d.single.frameID = oak.id;
    d.single.mountColourID = data.colours[1].id;
    d.single.placement.imageID = photo.id;
    const ProductDrawing view = DesignGeometry(d, studio).productDrawing(10);
    const auto *single = std::get_if<FramedAssemblyDrawing>(&view);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->image.size(), QSize(400, 300));
    EXPECT_EQ(single->frameSwatch.size(), QSize(480, 48));
    // Loading the photo stores it in the cache under its display path.
    EXPECT_TRUE(cache.contains(photo.displayPath));
    // colours[1] is the fixture colour with a white keyline.
    EXPECT_TRUE(single->mount.keyline);

    // The cluster's cells carry their photos; a photo id that names nothing
    // leaves the cell empty.
    d.framedKind = ProductKind::cluster;
    d.cluster.frameID = oak.id;
    // The 1x3 grid has three cells but only two placements. The second placement's id names no
    // item.
    d.cluster.placements = { Placement { photo.id, 1, 0, 0 }, Placement { QUuid::createUuid(), 1, 0, 0 } };
    const ProductDrawing clusterView = DesignGeometry(d, studio).productDrawing(10);
    const auto *cluster = std::get_if<ClusterDrawing>(&clusterView);
    ASSERT_TRUE(cluster);
    ASSERT_EQ(cluster->cells.size(), 3u);
    EXPECT_FALSE(cluster->cells[0].image.isNull());
    EXPECT_TRUE(cluster->cells[1].image.isNull());
    EXPECT_EQ(cluster->frameSwatch.size(), QSize(480, 48));
    // The cluster's frame width is the frame's parsed width.
    EXPECT_DOUBLE_EQ(cluster->frameWidthInches, 20 / 25.4);

    // Print and canvas show the photo of their own placement.
    d.category = ProductCategory::canvas;
    d.canvasDesign.placement.imageID = photo.id;
    const ProductDrawing canvas = DesignGeometry(d, studio).productDrawing(10);
    ASSERT_TRUE(std::holds_alternative<FlatProductDrawing>(canvas));
    EXPECT_FALSE(std::get<FlatProductDrawing>(canvas).image.isNull());
    // A 20 × 20 inch canvas at 10 per inch is drawn 200 × 200.
    EXPECT_EQ(productdrawing::productDrawingSize(canvas), QSizeF(200, 200));
}

TEST(BuyDesigns, StartingDesignsAndTheActiveKind)
{
    const BuyDesigns d;
    EXPECT_EQ(d.single, FramedDesign {});
    EXPECT_EQ(d.single.aspect, FrameAspect::portrait45);
    EXPECT_EQ(d.collage.layoutID, QStringLiteral("2x2"));
    EXPECT_EQ(d.cluster.layoutID, QStringLiteral("1x3"));
    EXPECT_EQ(QSizeF(d.printDesign.widthInches, d.printDesign.heightInches), QSizeF(10, 8));
    EXPECT_EQ(QSizeF(d.canvasDesign.widthInches, d.canvasDesign.heightInches), QSizeF(20, 20));
    EXPECT_EQ(d.artPanel.mountInches, 0);
    EXPECT_EQ(d.artPanel.gapInches, 0.25);
    EXPECT_EQ(d.artPanel.layoutID, QStringLiteral("2x2"));

    struct Case
    {
        ProductCategory category;
        ProductKind kind;
    };
    // Framed resolves to the framedKind, and album and digital both resolve to print. currentFlat
    // returns the canvas design only for canvas and the print design for every other category.
    const Case cases[] = { { ProductCategory::framed, ProductKind::collage }, { ProductCategory::print, ProductKind::print },
        { ProductCategory::canvas, ProductKind::canvas }, { ProductCategory::artPanel, ProductKind::artPanel },
        { ProductCategory::album, ProductKind::print }, { ProductCategory::digital, ProductKind::print } };
    for (const auto &c : cases) {
        BuyDesigns designs;
        designs.framedKind = ProductKind::collage;
        designs.category = c.category;
        EXPECT_EQ(designs.currentKind(), c.kind);
        EXPECT_EQ(&designs.currentFlat(), c.category == ProductCategory::canvas ? &designs.canvasDesign : &designs.printDesign);
    }
}
