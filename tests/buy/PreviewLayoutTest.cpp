// The preview's scale and placement and the cells that every hit test and
// drop uses.
#include "buy/PreviewLayout.h"

#include "TestStudio.h"

#include "buy/DesignGeometry.h"
#include "buy/PlacementEdits.h"

#include <gtest/gtest.h>

namespace {

// The expected values match fitting the product into the pane less 28 points on each side: 400 ×
// 300 leaves 344 × 244, and min(344 / 20, 244 / 16) = 15.25 points per inch.
TEST(PreviewLayout, ScaleAndOriginFromTheWorkedExamples)
{
    EXPECT_DOUBLE_EQ(previewlayout::pointsPerInch({ 400, 300 }, { 20, 16 }), 15.25);
    // At 15.25 the product is 305 × 244 points, centred at ((400 − 305) / 2, (300 − 244) / 2) =
    // (47.5, 28).
    EXPECT_EQ(previewlayout::productOrigin({ 400, 300 }, { 20, 16 }), QPointF(47.5, 28));
    // Too small: never below one point per inch, still centred.
    EXPECT_DOUBLE_EQ(previewlayout::pointsPerInch({ 70, 60 }, { 20, 16 }), 1);
    // At the floor of 1 the product is 20 × 16 points, centred at ((70 − 20) / 2, (60 − 16) / 2).
    EXPECT_EQ(previewlayout::productOrigin({ 70, 60 }, { 20, 16 }), QPointF(25, 22));
    // A 40 × 40 pane leaves nothing once 28 is taken off each side, and the scale still stops at
    // 1.
    EXPECT_DOUBLE_EQ(previewlayout::pointsPerInch({ 40, 40 }, { 20, 16 }), 1);
}

// The default design, a print and a canvas each give an empty cell list, so hit tests find no cell
// for them.
TEST(PreviewLayout, SinglePrintAndCanvasHaveNoCells)
{
    TestStudio data;
    BuyDesigns d;
    EXPECT_TRUE(previewlayout::layout(d, data.studio(), { 600, 400 }).empty());
    d.category = ProductCategory::print;
    EXPECT_TRUE(previewlayout::layout(d, data.studio(), { 600, 400 }).empty());
    d.category = ProductCategory::canvas;
    EXPECT_TRUE(previewlayout::layout(d, data.studio(), { 600, 400 }).empty());
}

TEST(PreviewLayout, CollageCellsSitInsideMountAndFrame)
{
    TestStudio data;
    BuyDesigns d;
    d.framedKind = ProductKind::collage;
    d.collage.frameID = data.addFrame(1);
    // 2 × 2 cells of 10 in with 0.5 in gaps, 2 in mount and 1 in frame: 26.5 in.
    const double p = 344 / 26.5;
    const double ox = (600 - 26.5 * p) / 2;
    const auto cells = previewlayout::layout(d, data.studio(), { 600, 400 });
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].index, 0);
    // Cell 0 starts 3 inches in, past 1 inch of frame and 2 of mount.
    EXPECT_NEAR(cells[0].rect.x(), ox + 3 * p, 1e-9);
    EXPECT_NEAR(cells[0].rect.y(), 28 + 3 * p, 1e-9);
    EXPECT_NEAR(cells[0].rect.width(), 10 * p, 1e-9);
    // Cell 3 starts a cell and a gap further, at 3 + 10 + 0.5 = 13.5 inches, and its bottom is at
    // 13.5 + 10 = 23.5.
    EXPECT_NEAR(cells[3].rect.x(), ox + 13.5 * p, 1e-9);
    EXPECT_NEAR(cells[3].rect.bottom(), 28 + 23.5 * p, 1e-9);

    // Wall Art ignores the frame and has no mount.
    d.category = ProductCategory::artPanel;
    const auto art = previewlayout::layout(d, data.studio(), { 600, 400 });
    ASSERT_EQ(art.size(), 4u);
    // Without frame or mount the first row starts at the product's top edge, which is still 28
    // points down.
    EXPECT_NEAR(art[0].rect.y(), 28, 1e-9);
}

TEST(PreviewLayout, ClusterCellsAreWholeFramedUnits)
{
    TestStudio data;
    BuyDesigns d;
    d.framedKind = ProductKind::cluster;
    // The expectations come from the whole cluster's overall size: the outer cells reach its left
    // and right edges and each cell is the full product height.
    const QSizeF overall = DesignGeometry(d, data.studio()).overallSizeInches();
    const auto cells = previewlayout::layout(d, data.studio(), { 900, 400 });
    ASSERT_EQ(cells.size(), 3u);
    const QPointF o = previewlayout::productOrigin({ 900, 400 }, overall);
    EXPECT_NEAR(cells[0].rect.left(), o.x(), 1e-9);
    EXPECT_NEAR(cells[2].rect.right(), 900 - o.x(), 1e-9);
    EXPECT_NEAR(cells[1].rect.height(), overall.height() * previewlayout::pointsPerInch({ 900, 400 }, overall), 1e-9);
}

struct DropCase
{
    const char *name;
    ProductCategory category;
    ProductKind framedKind;
    QStringList texts;
    QPointF at;
    bool accepted;
    int cell; // where the photo lands and what becomes selected
};

TEST(PreviewLayout, DropsLandInTheCellUnderThePointElseTheSelectedCell)
{
    TestStudio data;
    // Ids in the plain 36-character form without braces.
    const QString photo = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QSizeF pane(600, 400);
    BuyDesigns collage;
    collage.framedKind = ProductKind::collage;
    // The points come from an unframed default collage, the same geometry the loop's designs have,
    // in the same pane.
    const auto cells = previewlayout::layout(collage, data.studio(), pane);
    const QPointF inCell3 = cells[3].rect.center();
    // Five points up and left of cell 0 lies on the mount; the midpoint of cell 0's top-right and
    // cell 1's bottom-left corners lies in the gap between them.
    const QPointF onMount = cells[0].rect.topLeft() - QPointF(5, 5);
    const QPointF inGap = (cells[0].rect.topRight() + cells[1].rect.bottomLeft()) / 2;

    // Cell 2 is selected before each drop. A point on a cell moves the photo and the selection
    // there; mount, gap or outside fall back to cell 2; a single product takes cell 0. Only texts
    // that are one whole id, upper or lower case and without braces, are accepted, and of two
    // photos only the first is placed.
    const std::vector<DropCase> cases {
        { "collage cell", ProductCategory::framed, ProductKind::collage, { photo }, inCell3, true, 3 },
        { "two photos: first only", ProductCategory::framed, ProductKind::collage, { photo, other }, inCell3, true, 3 },
        { "collage mount", ProductCategory::framed, ProductKind::collage, { photo }, onMount, true, 2 },
        { "collage gap", ProductCategory::framed, ProductKind::collage, { photo }, inGap, true, 2 },
        { "outside", ProductCategory::framed, ProductKind::collage, { photo }, { 2, 2 }, true, 2 },
        { "single", ProductCategory::framed, ProductKind::single, { photo }, { 2, 2 }, true, 0 },
        { "print", ProductCategory::print, ProductKind::single, { photo }, { 300, 200 }, true, 2 },
        { "lower case", ProductCategory::framed, ProductKind::collage, { photo.toLower() }, inCell3, true, 3 },
        { "braces refused", ProductCategory::framed, ProductKind::collage, { "{" + photo + "}" }, inCell3, false, 2 },
        { "short text", ProductCategory::framed, ProductKind::collage, { photo.left(35) }, inCell3, false, 2 },
        { "not an id", ProductCategory::framed, ProductKind::collage, { "IMG_0001.jpg" }, inCell3, false, 2 },
        { "no items", ProductCategory::framed, ProductKind::collage, {}, inCell3, false, 2 },
        { "id and more on one text", ProductCategory::framed, ProductKind::collage, { photo + "\nIMG_0001.jpg" }, inCell3, false,
            2 },
    };
    for (const DropCase &c : cases) {
        SCOPED_TRACE(c.name);
        BuyState s;
        s.designs.category = c.category;
        s.designs.framedKind = c.framedKind;
        s.selectedCell = 2;
        const BuyDesigns before = s.designs;
        EXPECT_EQ(placementedits::dropPhoto(s, data.studio(), c.texts, c.at, pane), c.accepted);
        EXPECT_EQ(s.selectedCell, c.cell);
        // A refused drop keeps cell 2 selected and must leave the collage as it was.
        if (!c.accepted) {
            EXPECT_EQ(s.designs.collage, before.collage);
            continue;
        }
        // An accepted drop puts the first photo into the expected cell at zoom 1.
        const Placement placed = placementedits::placement(s.designs, c.cell);
        EXPECT_EQ(placed.imageID, QUuid::fromString(photo));
        EXPECT_EQ(placed.zoom, 1);
    }
}

TEST(PreviewLayout, AnEdgeSharedByTwoCellsBelongsToTheLaterOne)
{
    // Rectangles act as half open: x = 100 is cell 0's right edge, outside it, and cell 1's left
    // edge, inside it; (99.5, 99.5) still lies in cell 0.
    const std::vector<PreviewCell> cells { { 0, QRectF(0, 0, 100, 100) }, { 1, QRectF(100, 0, 100, 100) } };
    EXPECT_EQ(previewlayout::cellAt(cells, { 100, 50 }), 1);
    EXPECT_EQ(previewlayout::cellAt(cells, { 0, 0 }), 0);
    EXPECT_EQ(previewlayout::cellAt(cells, { 99.5, 99.5 }), 0);
    EXPECT_EQ(previewlayout::cellAt(cells, { 200, 50 }), std::nullopt) << "the right edge lies outside";
    EXPECT_EQ(previewlayout::cellAt(cells, { 50, 100 }), std::nullopt) << "so does the bottom edge";
}

} // namespace
