/*
 * Tests how a layout's proportions become a display canvas: the width-to-height ratio with its
 * fallbacks, fitting and centring inside an area with a 24-point margin, and where boxes and drag
 * handles are drawn.
 */
#include "layout/CanvasGeometry.h"

#include "LayoutTestCells.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(CanvasGeometry, CanvasAspect)
{
    struct Case
    {
        double w, h, expected;
    };
    // A zero height gives 1.0. A width that is not positive, not a number, or a ratio below 0.05
    // (1 : 100) gives 0.05.
    const Case cases[] = {
        { 3, 2, 1.5 },
        { 4, 5, 0.8 },
        { 5, 0, 1.0 },
        { 0, 0, 1.0 },
        { 0, 3, 0.05 },
        { -2, 1, 0.05 },
        { 1, 100, 0.05 },
        { NAN, 1, 0.05 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " : " << c.h);
        EXPECT_DOUBLE_EQ(canvasgeometry::canvasAspect(testLayout(c.w, c.h)), c.expected);
    }
}

TEST(CanvasGeometry, FitsTheCanvasWithMarginsAndCentresIt)
{
    struct Case
    {
        double aspect, areaW, areaH, dispW, dispH, originX, originY;
    };
    // For 1000 × 700 the width is 1000 − 48 = 952 and the height 952/1.5 ≈ 634.67, centred down.
    // For 0.8 the height 700 − 48 = 652 gives a width of 521.6, centred at (800 − 521.6)/2 =
    // 139.2. A 20-point area leaves a negative size, so 1 point is used.
    const Case cases[] = {
        { 1.5, 1000, 700, 952, 952 / 1.5, 24, (700 - 952 / 1.5) / 2 }, { 0.8, 800, 700, 521.6, 652, 139.2, 24 },
        { 1.0, 20, 20, 1, 1, 9.5, 9.5 }, // never below one point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.aspect << " in " << c.areaW << " x " << c.areaH);
        const CanvasGeometry g = canvasgeometry::fitCanvas(c.aspect, c.areaW, c.areaH);
        EXPECT_NEAR(g.dispW, c.dispW, 1e-9);
        EXPECT_NEAR(g.dispH, c.dispH, 1e-9);
        EXPECT_NEAR(g.originX, c.originX, 1e-9);
        EXPECT_NEAR(g.originY, c.originY, 1e-9);
    }
    EXPECT_NEAR(canvasgeometry::fitCanvas(1.5, 1000, 700).dispH, 634.67, 0.005);
    EXPECT_NEAR(canvasgeometry::fitCanvas(1.5, 1000, 700).originY, 32.67, 0.005);
}

TEST(CanvasGeometry, TinyBoxIsDrawnEightPointsAroundItsCentre)
{
    const CanvasGeometry g { 952, 634, 24, 30 };
    // The box is 0.952 points wide, so it is widened to 8 points about its centre. Its height of
    // 126.8 points is kept.
    const QRectF f = g.boxFrame(testCell(0.5, 0.5, 0.001, 0.2));
    EXPECT_DOUBLE_EQ(f.width(), 8);
    EXPECT_DOUBLE_EQ(f.height(), 0.2 * 634);
    EXPECT_NEAR(f.center().x(), 24 + 0.5 * 952 + 0.001 * 952 / 2, 1e-9);
}

TEST(CanvasGeometry, HandlesSitOnCornersAndOutsideEdges)
{
    const QRectF f(100, 100, 200, 100);
    EXPECT_EQ(CanvasGeometry::handleRect(f, CellHandle::topLeft).center(), QPointF(100, 100));
    EXPECT_EQ(CanvasGeometry::handleRect(f, CellHandle::bottomRight).center(), QPointF(300, 200));
    EXPECT_EQ(CanvasGeometry::handleRect(f, CellHandle::topRight).center(), QPointF(300, 100));
    // Edge handles are 22 points along the edge and 8 across, centred one point outside it: y
    // 95–103 around 99 for the top at 100.
    EXPECT_EQ(CanvasGeometry::handleRect(f, CellHandle::top), QRectF(189, 95, 22, 8));
    EXPECT_EQ(CanvasGeometry::handleRect(f, CellHandle::right), QRectF(297, 139, 8, 22));

    const CanvasGeometry g { 400, 100, 50, 60 };
    // The canvas is 400 × 100 at (50, 60). Its edge handles are centred 7 points outside each
    // edge, here 160 long on the top and 40 on the side. Corner edges give no handle.
    EXPECT_EQ(g.canvasHandleRect(CanvasEdge::top), QRectF(250 - 80, 53 - 5, 160, 10));
    EXPECT_EQ(g.canvasHandleRect(CanvasEdge::right), QRectF(457 - 5, 110 - 20, 10, 40));
    EXPECT_EQ(g.canvasHandleRect(CanvasEdge::left).height(), 40);
    EXPECT_TRUE(g.canvasHandleRect(CanvasEdge::topLeft).isNull());
}
