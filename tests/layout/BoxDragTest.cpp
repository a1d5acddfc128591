/*
 * Tests the pure geometry of dragging a layout box: which guide lines other boxes and the canvas
 * offer, how a move or resize follows the pointer's offset from the drag start, and how it snaps
 * and clamps. Offsets are in display points and become canvas units by dividing by the display
 * size. A guide snaps within 8 points, so the threshold is 8 / dispW across and 8 / dispH down. A
 * move takes the closest guide, with the earlier guide winning ties. An edge resize takes the
 * first guide under the threshold. A corner resize keeps the box's proportions.
 */
#include "layout/BoxDrag.h"

#include "LayoutTestCells.h"

#include <gtest/gtest.h>

namespace {

// Builds a step with offsets tx, ty in points. Both display sizes default to 1000, so one point is
// 0.001 units and the snap threshold is 0.008. The y guides default to the canvas edges 0 and 1.
DragStep step(double tx, double ty, bool snap, std::vector<double> xg, std::vector<double> yg = { 0, 1 }, double dispW = 1000,
    double dispH = 1000)
{
    return DragStep { tx, ty, dispW, dispH, snap, std::move(xg), std::move(yg) };
}

} // namespace

TEST(BoxDrag, GuidesListOtherBoxesInOrderWithDuplicates)
{
    LayoutCell a = testCell(0.1, 0.2, 0.3, 0.4);
    LayoutCell b = testCell(0.5, 0.6, 0.2, 0.1);
    LayoutCell c = testCell(0.1, 0.2, 0.3, 0.4);
    const CustomLayout l = testLayout(1, 1, { a, b, c });
    // For b, the list is the canvas edges 0 and 1, then the left and right sides of a and then c
    // in layout order. b is skipped, and a and c both appear although they share the same
    // geometry.
    EXPECT_EQ(boxdrag::xGuides(l, b.id), (std::vector<double> { 0, 1, 0.1, 0.1 + 0.3, 0.1, 0.1 + 0.3 }));
    // For a: 0, 1, then b's top and bottom (0.6, 0.7), then c's (0.2, 0.6).
    EXPECT_EQ(boxdrag::yGuides(l, a.id), (std::vector<double> { 0, 1, 0.6, 0.6 + 0.1, 0.2, 0.2 + 0.4 }));
}

TEST(BoxDrag, MoveSnapsToTheClosestGuide)
{
    // Another box at x 0.5, w 0.2; the moved box is 0.25 wide; canvas 1000 points (threshold 0.008).
    const std::vector<double> guides { 0, 1, 0.5, 0.7 };
    struct Case
    {
        const char *name;
        double x0, tx;
        bool snap;
        double expected;
    };
    // Worked cases: 0.3 + 197/1000 = 0.497 puts the left edge 3 points from 0.5. 0.446 puts the
    // right edge at 0.696, 4 points from 0.7, giving x 0.45. Offsets of 900 and 455 push the right
    // edge past 1 and clamp x to 1 − 0.25. x 0.4 leaves its edges 10 and 50 points from the
    // nearest guides.
    const Case cases[] = {
        { "left edge onto 0.5", 0.3, 197, true, 0.5 },
        { "right edge onto 0.7", 0.3, 146, true, 0.45 },
        { "no snap keeps 0.497", 0.3, 197, false, 0.497 },
        { "no snap keeps 0.446", 0.3, 146, false, 0.446 },
        { "past the right edge", 0.3, 900, false, 0.75 },
        { "past the left edge", 0.3, -900, true, 0.0 },
        { "near canvas edge", 0.3, 455, true, 0.75 },
        { "nothing within 8 points", 0.3, 100, true, 0.4 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The result is the start position plus the offset over the display size, then snapped and
        // clamped.
        const LayoutCell moved = boxdrag::movedCell(testCell(c.x0, 0.2, 0.25, 0.1), c.x0, 0.2, step(c.tx, 0, c.snap, guides));
        EXPECT_NEAR(moved.x, c.expected, 1e-12);
        EXPECT_NEAR(moved.y, 0.2, 1e-12);
    }
}

TEST(BoxDrag, MoveClosestWinsAndEarlierWinsTies)
{
    // Three guides within 8 points of the left edge at 0.499: each closer one replaces the last.
    const LayoutCell cell = testCell(0.3, 0.3, 0.1, 0.1);
    // The left edge lands at 0.499. The guides sit 4, 3 and 1 points away, and the last, closest
    // one wins.
    EXPECT_NEAR(boxdrag::movedCell(cell, 0.3, 0.3, step(199, 0, true, { 0.503, 0.496, 0.5 })).x, 0.5, 1e-12);
    // Equal distances (exact binary fractions): the earlier guide wins.
    const double d = 1.0 / 256;
    const LayoutCell tall = testCell(0.25, 0.25, 0.125, 0.125);
    // x = 0.25 + 250/1000 = 0.5, and both guides are 1/256 (about 3.9 points) away. Binary-exact
    // values make the distances compare equal, and the first guide is kept.
    EXPECT_EQ(boxdrag::movedCell(tall, 0.25, 0.25, step(250, 0, true, { 0.5 + d, 0.5 - d })).x, 0.5 + d);
    // One guide halfway between the top and bottom edges: the top edge wins.
    EXPECT_EQ(boxdrag::movedCell(tall, 0.25, 0.25, step(0, 25, true, { 0, 1 }, { 0.5625 }, 1000, 100)).y, 0.5625);
    // Vertical snapping has its own threshold, 8 / dispH.
    EXPECT_NEAR(boxdrag::movedCell(cell, 0.3, 0.3, step(0, 50, true, { 0, 1 }, { 0.41 }, 1000, 500)).y, 0.41, 1e-12);
    // y = 0.3 + 200/2000 = 0.4, and 0.41 is 0.01 away. At 500 high the threshold is 0.016, so it
    // snaps. At 2000 high the threshold is 0.004, so it does not.
    EXPECT_NEAR(boxdrag::movedCell(cell, 0.3, 0.3, step(0, 200, true, { 0, 1 }, { 0.41 }, 1000, 2000)).y, 0.4, 1e-12);
}

TEST(BoxDrag, EdgeResizeTakesTheFirstGuideUnderTheThreshold)
{
    // The right edge dragged to 0.498: 0.5 comes before 0.497 and wins although farther.
    const LayoutCell cell = testCell(0.2, 0.2, 0.2, 0.2);
    const std::vector<double> guides { 0, 1, 0.3, 0.5, 0.497, 0.597 };
    // The right edge goes 0.4 + 0.098 = 0.498. Guide 0.5 (2 points away) precedes 0.497 (1 point
    // away) in the list and is taken.
    const LayoutCell r
        = boxdrag::resizedCell(cell, QRectF(0.2, 0.2, 0.2, 0.2), CellHandle::right, 1.0, step(98, 0, true, guides));
    EXPECT_NEAR(r.x + r.w, 0.5, 1e-12);
}

TEST(BoxDrag, EdgeResizeTable)
{
    const QRectF start(0.1, 0.1, 0.4, 0.4);
    struct Case
    {
        const char *name;
        CellHandle handle;
        double tx, ty;
        bool snap;
        std::vector<double> xg, yg;
        double x, y, w, h;
    };
    // Worked cases: the right edge at 0.5 + 0.9 clamps to 1, giving w 0.9. The left edge dragged
    // past the right side stops at the smallest width 0.05, giving x 0.45. The top at 0.1 − 0.095
    // is 5 points from 0 and snaps. The bottom at 0.605 snaps to 0.6, and the left at 0.155 snaps
    // to 0.15.
    const Case cases[] = {
        { "right 200 points", CellHandle::right, 200, 0, false, {}, {}, 0.1, 0.1, 0.6, 0.4 },
        { "right past the canvas", CellHandle::right, 900, 0, false, {}, {}, 0.1, 0.1, 0.9, 0.4 },
        { "left past the right side", CellHandle::left, 900, 0, false, {}, {}, 0.45, 0.1, 0.05, 0.4 },
        { "left past the canvas", CellHandle::left, -900, 0, false, {}, {}, 0.0, 0.1, 0.5, 0.4 },
        { "top up 50", CellHandle::top, 0, -50, false, {}, {}, 0.1, 0.05, 0.4, 0.45 },
        { "top snaps to 0", CellHandle::top, 0, -95, true, { 0, 1 }, { 0, 1 }, 0.1, 0.0, 0.4, 0.5 },
        { "bottom snaps to a box", CellHandle::bottom, 0, 105, true, { 0, 1 }, { 0, 1, 0.6 }, 0.1, 0.1, 0.4, 0.5 },
        { "left snaps to a box", CellHandle::left, 55, 0, true, { 0, 1, 0.15 }, {}, 0.15, 0.1, 0.35, 0.4 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutCell r
            = boxdrag::resizedCell(testCell(0.1, 0.1, 0.4, 0.4), start, c.handle, 1.5, step(c.tx, c.ty, c.snap, c.xg, c.yg));
        EXPECT_NEAR(r.x, c.x, 1e-12);
        EXPECT_NEAR(r.y, c.y, 1e-12);
        EXPECT_NEAR(r.w, c.w, 1e-12);
        EXPECT_NEAR(r.h, c.h, 1e-12);
        // An edge resize gives the box its new shape as its own proportions.
        EXPECT_NEAR(r.aspectW, 1.5 * c.w, 1e-12);
        EXPECT_NEAR(r.aspectH, c.h, 1e-12);
    }
}

TEST(BoxDrag, CornerResizeKeepsTheBoxAspect)
{
    struct Case
    {
        const char *name;
        CellHandle handle;
        double tx;
        bool snap;
        std::vector<double> xg;
        double x, y, w, h;
    };
    // With the factor 1.5, the 0.2 × 0.3 box has the shape 0.3 : 0.3, so h stays 1.5 × w. A
    // bottom-right drag of 100 points gives w 0.3, h 0.45. The bottom stops at 1, giving h 0.9 and
    // w 0.6. Top-left keeps the corner (0.3, 0.4) fixed. Bottom-left stops at w 0.05 with the
    // right side kept at 0.3.
    const Case cases[] = {
        { "bottomRight 100", CellHandle::bottomRight, 100, false, {}, 0.1, 0.1, 0.3, 0.45 },
        { "bottomRight 700 stops at the bottom", CellHandle::bottomRight, 700, false, {}, 0.1, 0.1, 0.6, 0.9 },
        { "topLeft keeps the bottom-right corner", CellHandle::topLeft, -50, false, {}, 0.05, 0.1 + 0.3 - 0.375, 0.25, 0.375 },
        { "topLeft stops at the top", CellHandle::topLeft, -500, false, {}, 0.3 - 0.4 / 1.5, 0.0, 0.4 / 1.5, 0.4 },
        { "bottomRight snaps its right side", CellHandle::bottomRight, 95, true, { 0, 1, 0.4 }, 0.1, 0.1, 0.3, 0.45 },
        { "bottomLeft stops at the smallest width", CellHandle::bottomLeft, 500, false, {}, 0.25, 0.1, 0.05, 0.075 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutCell cell = testCell(0.1, 0.1, 0.2, 0.3, 1, 1);
        const LayoutCell r = boxdrag::resizedCell(cell, QRectF(0.1, 0.1, 0.2, 0.3), c.handle, 1.5, step(c.tx, 0, c.snap, c.xg));
        EXPECT_NEAR(r.x, c.x, 1e-12);
        EXPECT_NEAR(r.y, c.y, 1e-12);
        EXPECT_NEAR(r.w, c.w, 1e-12);
        EXPECT_NEAR(r.h, c.h, 1e-12);
        // A corner resize leaves the box's own proportions unchanged, unlike an edge resize.
        EXPECT_EQ(r.aspectW, 1);
        EXPECT_EQ(r.aspectH, 1);
    }
}

TEST(BoxDrag, ReturningToTheStartRestoresTheBox)
{
    const LayoutCell cell = testCell(0.33, 0.21, 0.2, 0.2);
    const LayoutCell away = boxdrag::movedCell(cell, 0.33, 0.21, step(123, -45, false, {}));
    // The exact equality holds because each step is measured from the passed start position, not
    // added to the previous result.
    const LayoutCell back = boxdrag::movedCell(away, 0.33, 0.21, step(0, 0, false, {}));
    EXPECT_EQ(back, cell);
}
