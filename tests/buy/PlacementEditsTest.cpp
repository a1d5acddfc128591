// The placement clamp, the cell operations, the opening aspects, and the drag
// on the preview that pans a photo or swaps two cells.
#include "buy/PlacementEdits.h"

#include "TestStudio.h"

#include "buy/PreviewLayout.h"

#include <gtest/gtest.h>

namespace {

// Builds a photo with a pixel size; a zero side is used to model a photo whose size is unknown.
ImageItem photo(qint64 w, qint64 h)
{
    ImageItem item;
    item.filename = QStringLiteral("p.jpg");
    item.pixelWidth = w;
    item.pixelHeight = h;
    return item;
}

TEST(PlacementEdits, ClampHoldsZoomAndTheOverhangOfThePhoto)
{
    const ImageItem wide = photo(3000, 2000);
    const ImageItem noSize = photo(0, 2000);
    const std::vector<ImageItem> items { wide, noSize };
    struct Case
    {
        const char *name;
        std::optional<QUuid> id;
        double aspect, zoom;
        double zoomAfter, limitX, limitY;
    };
    // The limits are half the overhang in opening widths. For example, a 3:2 photo in a square
    // opening at zoom 2 covers 3 × 2 openings, giving (3 − 1) / 2 = 1 and (2 − 1) / 2 = 0.5. Zoom
    // is held to between 1 and 4, and with no usable photo the offsets go to 0.
    const std::vector<Case> cases {
        { "3:2 in a square at 1", wide.id, 1, 1, 1, 0.25, 0 },
        { "3:2 in a square at 2", wide.id, 1, 2, 2, 1.0, 0.5 },
        { "3:2 in 3:2 at 1", wide.id, 1.5, 1, 1, 0, 0 },
        { "zoom above 4", wide.id, 1, 5, 4, 2.5, 1.5 },
        { "zoom below 1", wide.id, 1, 0.5, 1, 0.25, 0 },
        { "unknown photo", QUuid::createUuid(), 1, 2, 2, 0, 0 },
        { "no pixel size", noSize.id, 1, 2, 2, 0, 0 },
        { "empty opening", std::nullopt, 1, 3, 3, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from ±9, well past any limit, so both the positive and the negative
        // bound are checked.
        for (const double sign : { 1.0, -1.0 }) {
            Placement p { c.id, c.zoom, 9 * sign, 9 * sign };
            placementedits::clampPlacement(p, c.aspect, items);
            EXPECT_DOUBLE_EQ(p.zoom, c.zoomAfter);
            EXPECT_DOUBLE_EQ(p.offsetX, c.limitX * sign);
            EXPECT_DOUBLE_EQ(p.offsetY, c.limitY * sign);
        }
    }
}

TEST(PlacementEdits, OpeningAspectOfEveryKind)
{
    TestStudio data;
    BuyDesigns d;
    // A default design opens at portrait 4:5. A 1x2 collage with 3:2 landscape cells gives 1.5,
    // and a cell index beyond the layout gives 1.
    EXPECT_DOUBLE_EQ(placementedits::openingAspect(d, data.studio(), 0), 0.8); // portrait 4:5
    d.framedKind = ProductKind::collage;
    d.collage.layoutID = QStringLiteral("1x2");
    d.collage.cellAspect = FrameAspect::landscape32;
    EXPECT_NEAR(placementedits::openingAspect(d, data.studio(), 1), 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(placementedits::openingAspect(d, data.studio(), 9), 1);
    d.category = ProductCategory::print;
    // Prints use width over height, 10 / 8, and a zero height falls back to 1.
    EXPECT_DOUBLE_EQ(placementedits::openingAspect(d, data.studio(), 0), 10.0 / 8);
    d.printDesign.heightInches = 0;
    EXPECT_DOUBLE_EQ(placementedits::openingAspect(d, data.studio(), 0), 1);
}

TEST(PlacementEdits, ClusterOpeningUsesTheFramesOwnMount)
{
    TestStudio data;
    BuyDesigns d;
    d.framedKind = ProductKind::cluster;
    d.cluster.frameID = data.addFrame(0.5);
    d.cluster.setCellMountInches(0.5, 1);
    // Units of 8 × 10 in with 1.5 in mounts and a 0.5 in frame: 12 × 14 in.
    EXPECT_NEAR(placementedits::openingAspect(d, data.studio(), 0), 8.0 / 10, 1e-9);
    // The two cells open at different aspects, 8:10 and 10:12, so a cluster's opening depends on
    // the cell and not only on the frame.
    EXPECT_NEAR(placementedits::openingAspect(d, data.studio(), 1), 10.0 / 12, 1e-9);
}

TEST(PlacementEdits, CellOperationsGrowTheListAndClamp)
{
    TestStudio data;
    data.items.push_back(photo(3000, 2000));
    BuyState s;
    s.designs.framedKind = ProductKind::collage;
    s.designs.collage.placements.resize(2);
    // Setting zoom on cell 5 when only two placements exist grows the list to six. The new
    // placements are default, and a zoom of 5 is held to 4.
    placementedits::setZoom(s, data.studio(), 5, 5);
    ASSERT_EQ(s.designs.collage.placements.size(), 6u);
    EXPECT_EQ(s.designs.collage.placements[5].zoom, 4);
    EXPECT_EQ(s.designs.collage.placements[3], Placement {});

    placementedits::placePhoto(s, data.items[0].id, 0);
    placementedits::setZoom(s, data.studio(), 0, 3);
    // At zoom 3 in this square opening the limits are (4.5 − 1) / 2 = 1.75 and (3 − 1) / 2 = 1, so
    // both offsets are kept as given.
    placementedits::setPlacementOffsets(s, data.studio(), 0, 1.2, -0.9);
    EXPECT_DOUBLE_EQ(s.designs.collage.placements[0].offsetX, 1.2);
    EXPECT_DOUBLE_EQ(s.designs.collage.placements[0].offsetY, -0.9);
    // Zooming out pulls the offsets back to the smaller limits.
    placementedits::setZoom(s, data.studio(), 0, 1);
    EXPECT_DOUBLE_EQ(s.designs.collage.placements[0].offsetX, 0.25);
    EXPECT_DOUBLE_EQ(s.designs.collage.placements[0].offsetY, 0);
    // Resetting keeps the photo but sets zoom 1 and zero offsets.
    placementedits::resetPlacement(s, data.studio(), 0);
    EXPECT_EQ(s.designs.collage.placements[0], (Placement { data.items[0].id, 1, 0, 0 }));
}

class PreviewDrag : public ::testing::Test
{
protected:
    // Cell 0 holds a landscape photo at zoom 2 and cell 1 a portrait one. The layout is computed
    // last because it reads the placements just set.
    void SetUp() override
    {
        a = photo(3000, 2000);
        b = photo(2000, 3000);
        data.items = { a, b };
        s.designs.framedKind = ProductKind::collage;
        placementedits::placePhoto(s, a.id, 0);
        placementedits::placePhoto(s, b.id, 1);
        placementedits::setZoom(s, data.studio(), 0, 2);
        cells = previewlayout::layout(s.designs, data.studio(), pane);
    }

    const Placement &cell(int i) const { return s.designs.collage.placements[static_cast<size_t>(i)]; }

    TestStudio data;
    ImageItem a, b;
    BuyState s;
    placementedits::PanGesture pan;
    const QSizeF pane { 600, 400 };
    std::vector<PreviewCell> cells;
};

TEST_F(PreviewDrag, PansByOneOpeningPer280PointsThenSwapsOnRelease)
{
    const QPointF start = cells[0].rect.center();
    // The first event, with no movement, fixes the gesture on the cell under the start point and
    // selects it.
    placementedits::panChanged(s, pan, data.studio(), pane, start, start);
    EXPECT_EQ(pan.cell, 0);
    EXPECT_EQ(s.selectedCell, 0);
    placementedits::panChanged(s, pan, data.studio(), pane, start, start + QPointF(14, 0));
    // Panning moves one opening per 280 points, so 14 points moves the photo 14 / 280 = 0.05.
    EXPECT_DOUBLE_EQ(cell(0).offsetX, 0.05);
    // Over the second cell: highlighted, and the photo goes back to its start.
    placementedits::panChanged(s, pan, data.studio(), pane, start, cells[1].rect.center());
    EXPECT_EQ(pan.target, 1);
    EXPECT_DOUBLE_EQ(cell(0).offsetX, 0);
    // Back in its own cell the pan resumes from the whole movement.
    placementedits::panChanged(s, pan, data.studio(), pane, start, start + QPointF(-28, 0));
    EXPECT_FALSE(pan.target.has_value());
    // The offset comes from the whole movement since the start: −28 / 280 = −0.1.
    EXPECT_DOUBLE_EQ(cell(0).offsetX, -0.1);
    placementedits::panChanged(s, pan, data.studio(), pane, start, cells[1].rect.center());
    // Releasing over another cell swaps the two whole placements, zoom included. It then selects
    // the target and clears every part of the gesture.
    placementedits::panEnded(s, pan, data.studio());
    EXPECT_EQ(cell(1).imageID, a.id);
    EXPECT_EQ(cell(1).zoom, 2);
    EXPECT_EQ(cell(0).imageID, b.id);
    EXPECT_EQ(s.selectedCell, 1);
    EXPECT_FALSE(pan.cell || pan.base || pan.target);
}

TEST_F(PreviewDrag, AClickSelectsAndADragFromTheMountMovesTheSelectedCell)
{
    // A press and release with no movement only selects cell 1.
    placementedits::panChanged(s, pan, data.studio(), pane, cells[1].rect.center(), cells[1].rect.center());
    placementedits::panEnded(s, pan, data.studio());
    EXPECT_EQ(s.selectedCell, 1);
    const Placement before = cell(1);
    // The press lands above and to the left of cell 0, on the mount, so the gesture acts on the
    // selected cell 1 instead.
    placementedits::panChanged(
        s, pan, data.studio(), pane, cells[0].rect.topLeft() - QPointF(10, 10), cells[0].rect.topLeft() - QPointF(6, 2));
    EXPECT_EQ(s.selectedCell, 1);
    EXPECT_EQ(pan.cell, 1);
    EXPECT_EQ(cell(1).offsetX, before.offsetX); // 3:2 upright photo, portrait overhang only
    EXPECT_NE(cell(1).offsetY, before.offsetY);
}

TEST_F(PreviewDrag, AnEmptyCellNeitherHighlightsNorSwaps)
{
    // The drag starts in empty cell 2, so no cell is highlighted and release swaps nothing, though
    // cell 2 ends up selected.
    const QPointF start = cells[2].rect.center();
    placementedits::panChanged(s, pan, data.studio(), pane, start, start);
    placementedits::panChanged(s, pan, data.studio(), pane, start, cells[0].rect.center());
    EXPECT_FALSE(pan.target.has_value());
    placementedits::panEnded(s, pan, data.studio());
    EXPECT_EQ(cell(0).imageID, a.id);
    EXPECT_EQ(s.selectedCell, 2);
}

TEST(PlacementEdits, OneCellDesignsOnlyPan)
{
    TestStudio data;
    data.items.push_back(photo(2000, 3000));
    BuyState s;
    placementedits::PanGesture pan;
    const QSizeF pane { 600, 400 };
    placementedits::placePhoto(s, data.items[0].id, 0);
    placementedits::setZoom(s, data.studio(), 0, 2);
    // A one-cell design only pans: 140 points down moves the photo 140 / 280 = 0.5, and no swap
    // target is ever set.
    placementedits::panChanged(s, pan, data.studio(), pane, { 10, 10 }, { 10, 10 + 140 });
    EXPECT_DOUBLE_EQ(s.designs.single.placement.offsetY, 0.5);
    EXPECT_FALSE(pan.target.has_value());
    placementedits::panEnded(s, pan, data.studio());
    placementedits::swapCells(s, data.studio(), 0, 1); // nothing for a single
    EXPECT_EQ(s.designs.single.placement.imageID, data.items[0].id);
}

} // namespace
