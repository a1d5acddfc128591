/*
 * Tests dragging the canvas edges. captureCanvasDrag records the start layout and display size
 * once, and every resizedCanvas step measures its offset from that captured start. The boxes keep
 * their real size and place in canvas units while the proportions change, and the canvas never
 * shrinks past a box. A locked canvas changes its locked inches instead. canvasResizeEnded rounds
 * unlocked proportions to hundredths.
 */
#include "layout/CanvasResize.h"

#include "LayoutTestCells.h"

#include <gtest/gtest.h>

TEST(CanvasResize, EachSideKeepsBoxesAtTheirRealSize)
{
    // An unlocked 3 : 2 canvas shown 952 x 634.67 points; one box from 0.6 to 1.5 units across,
    // 0.4 to 1.0 units down. 317.33 points across (or 317.33 down) is one unit.
    const double dispW = 952, dispH = 952 / 1.5;
    const double unit = 952 / 3.0;
    struct Case
    {
        const char *name;
        CanvasEdge edge;
        double tx, ty;
        double aspectW, aspectH, x, y, w, h;
    };
    // The box spans 0.6–1.5 units across. Right out gives 4 units with x 0.6/4. Left out shifts
    // the box one unit, giving x 1.6/4. Right in by two units stops at the box's right side 1.5.
    // Left in stops at its left side 0.6, giving 3 − 0.6 = 2.4 and x 0.
    const Case cases[] = {
        { "right out one unit", CanvasEdge::right, unit, 0, 4, 2, 0.6 / 4, 0.2, 0.9 / 4, 0.3 },
        { "left out one unit", CanvasEdge::left, -unit, 0, 4, 2, 1.6 / 4, 0.2, 0.9 / 4, 0.3 },
        { "bottom out one unit", CanvasEdge::bottom, 0, unit, 3, 3, 0.2, 0.4 / 3, 0.3, 0.6 / 3 },
        { "top out one unit", CanvasEdge::top, 0, -unit, 3, 3, 0.2, 1.4 / 3, 0.3, 0.6 / 3 },
        { "right in stops at the box", CanvasEdge::right, -2 * unit, 0, 1.5, 2, 0.4, 0.2, 0.6, 0.3 },
        { "left in stops at the box", CanvasEdge::left, 2 * unit, 0, 2.4, 2, 0, 0.2, 0.9 / 2.4, 0.3 },
        { "bottom in stops at the box", CanvasEdge::bottom, 0, -3 * unit, 3, 1, 0.2, 0.4, 0.3, 0.6 },
        { "top in stops at the box", CanvasEdge::top, 0, 3 * unit, 3, 1.6, 0.2, 0, 0.3, 0.6 / 1.6 },
        { "corner moves two sides", CanvasEdge::bottomLeft, -unit, unit, 4, 3, 1.6 / 4, 0.4 / 3, 0.9 / 4, 0.6 / 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CustomLayout start = testLayout(3, 2, { testCell(0.2, 0.2, 0.3, 0.3) });
        const CanvasDragState state = canvasresize::captureCanvasDrag(start, dispW, dispH);
        // A unit is 317.33 points on both axes, because 634.67/2 equals 952/3.
        const CustomLayout l = canvasresize::resizedCanvas(start, state, c.edge, c.tx, c.ty);
        EXPECT_NEAR(l.aspectW, c.aspectW, 1e-9);
        EXPECT_NEAR(l.aspectH, c.aspectH, 1e-9);
        const LayoutCell &cell = l.cells.front();
        EXPECT_NEAR(cell.x, c.x, 1e-9);
        EXPECT_NEAR(cell.y, c.y, 1e-9);
        EXPECT_NEAR(cell.w, c.w, 1e-9);
        EXPECT_NEAR(cell.h, c.h, 1e-9);
        EXPECT_EQ(l.lockedWidthInches, 30); // unlocked: the locked size stays
    }
}

TEST(CanvasResize, StepsMeasureFromTheCapturedStart)
{
    const CustomLayout start = testLayout(3, 2, { testCell(0.2, 0.2, 0.3, 0.3) });
    const CanvasDragState state = canvasresize::captureCanvasDrag(start, 952, 634);
    const CustomLayout first = canvasresize::resizedCanvas(start, state, CanvasEdge::right, 100, 0);
    // first is passed but the offset is 0 from the captured state, so the canvas returns to 3
    // units rather than staying at first's width.
    const CustomLayout second = canvasresize::resizedCanvas(first, state, CanvasEdge::right, 0, 0);
    EXPECT_EQ(second.aspectW, 3);
    EXPECT_NEAR(second.cells[0].x, 0.2, 1e-12);
    EXPECT_NEAR(second.cells[0].w, 0.3, 1e-12);
}

TEST(CanvasResize, LockedCanvasChangesTheLockedSizeAndIsNotRounded)
{
    CustomLayout start = testLayout(30, 20, { testCell(0.1, 0.1, 0.3, 0.5) });
    start.lockSize = true;
    start.lockedWidthInches = 30;
    start.lockedHeightInches = 20;
    const double dispH = 952 / 1.5;
    const CanvasDragState state = canvasresize::captureCanvasDrag(start, 952, dispH);
    // For a locked canvas the start width is the locked 30 inches, so the box's width is 0.3 × 30
    // = 9.
    EXPECT_EQ(state.Wu0, 30);
    EXPECT_DOUBLE_EQ(state.boxes.front().aw, 9);
    CustomLayout l = canvasresize::resizedCanvas(start, state, CanvasEdge::bottom, 0, 100);
    // 634.67 points show 20 inches, so 100 points add 3.15 to give 23.15 inches. aspectH follows
    // it, and ending the drag does not round it.
    EXPECT_NEAR(l.lockedHeightInches, 20 + 100 * 20 / dispH, 1e-9);
    EXPECT_NEAR(l.lockedHeightInches, 23.15, 0.005);
    EXPECT_EQ(l.aspectH, l.lockedHeightInches);
    EXPECT_EQ(l.aspectW, 30);
    EXPECT_EQ(canvasresize::canvasResizeEnded(l), l);
}

TEST(CanvasResize, EndRoundsUnlockedProportionsHalfAwayFromZero)
{
    CustomLayout l = testLayout(4.005, 2.3333333, { testCell(0.1, 0.1, 0.3, 0.3) });
    // 1.125 is exact in binary, so the halfway case is real and rounds up. 2.3333333 rounds to
    // 2.33, and the cells stay the same.
    l.aspectW = 1.125; // exactly halfway between 1.12 and 1.13 in hundredths
    const CustomLayout ended = canvasresize::canvasResizeEnded(l);
    EXPECT_DOUBLE_EQ(ended.aspectW, 1.13);
    EXPECT_DOUBLE_EQ(ended.aspectH, 2.33);
    EXPECT_EQ(ended.cells, l.cells);
}

TEST(CanvasResize, MinimumSizeAndEmptyLayouts)
{
    const CustomLayout empty = testLayout(3, 2);
    const CanvasDragState state = canvasresize::captureCanvasDrag(empty, 300, 200);
    // Right and bottom shrink an empty canvas to 0.2 units; left and top cannot move inwards.
    EXPECT_DOUBLE_EQ(canvasresize::resizedCanvas(empty, state, CanvasEdge::right, -1000, 0).aspectW, 0.2);
    EXPECT_DOUBLE_EQ(canvasresize::resizedCanvas(empty, state, CanvasEdge::bottom, 0, -1000).aspectH, 0.2);
    EXPECT_DOUBLE_EQ(canvasresize::resizedCanvas(empty, state, CanvasEdge::left, 1000, 0).aspectW, 3);
    EXPECT_DOUBLE_EQ(canvasresize::resizedCanvas(empty, state, CanvasEdge::top, 0, 1000).aspectH, 2);

    // A box that disappeared since the capture is skipped.
    CustomLayout gone = testLayout(3, 2, { testCell(0.2, 0.2, 0.3, 0.3) });
    // The state still lists the box, but the layout no longer has it, and the step must not bring
    // it back.
    const CanvasDragState withBox = canvasresize::captureCanvasDrag(gone, 300, 200);
    gone.cells.clear();
    EXPECT_TRUE(canvasresize::resizedCanvas(gone, withBox, CanvasEdge::right, 100, 0).cells.empty());
}
