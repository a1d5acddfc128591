/*
 * Checks how resolvedCollageCells and resolvedClusterCells turn a design and a list of custom
 * layouts into an overall size in inches plus cell rectangles given as fractions of that size.
 * Grid layouts derive the size from the cell or unit size and the gaps; for clusters, the mount
 * and the third argument also count. Custom layouts take their shape from an aspect ratio or from
 * a locked size. Unknown layout IDs fall back to the first preset, and the last test feeds in NaN,
 * infinities and huge ratios to show that every output stays finite.
 */
#include "model/ResolvedCells.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// EXPECT_DOUBLE_EQ allows a few units of last-place error, so fractions such as 10 / 20.5 can be
// compared without exact rounding.
void expectRect(const QRectF &r, double x, double y, double w, double h)
{
    EXPECT_DOUBLE_EQ(r.x(), x);
    EXPECT_DOUBLE_EQ(r.y(), y);
    EXPECT_DOUBLE_EQ(r.width(), w);
    EXPECT_DOUBLE_EQ(r.height(), h);
}

// Covers the overall size and every coordinate of every cell, so a single NaN or infinity anywhere
// fails the test.
void expectFinite(const ResolvedCells &r)
{
    EXPECT_TRUE(std::isfinite(r.widthInches));
    EXPECT_TRUE(std::isfinite(r.heightInches));
    for (const auto &c : r.cells) {
        EXPECT_TRUE(std::isfinite(c.x()) && std::isfinite(c.y()) && std::isfinite(c.width()) && std::isfinite(c.height()));
    }
}

CustomLayout layoutWithAspect(double w, double h)
{
    CustomLayout l;
    l.aspectW = w;
    l.aspectH = h;
    return l;
}

} // namespace

TEST(ResolvedCells, NewCollageIsTwoByTwoGrid)
{
    // A new collage is a 2x2 grid of 10-inch cells with a 0.5-inch gap: 2 × 10 + 0.5 = 20.5 each
    // way, and the second column starts at 10.5 / 20.5.
    const ResolvedCells r = resolvedcells::resolvedCollageCells(CollageDesign {}, {});
    EXPECT_DOUBLE_EQ(r.widthInches, 20.5);
    EXPECT_DOUBLE_EQ(r.heightInches, 20.5);
    ASSERT_EQ(r.cells.size(), 4u);
    const double s = 10.5 / 20.5;
    const double side = 10 / 20.5;
    expectRect(r.cells[0], 0, 0, side, side);
    expectRect(r.cells[1], s, 0, side, side);
    expectRect(r.cells[2], 0, s, side, side);
    expectRect(r.cells[3], s, s, side, side);
}

TEST(ResolvedCells, NewClusterWithFrame)
{
    const ClusterDesign d;
    const QSizeF unit = d.unitSize(1);
    EXPECT_DOUBLE_EQ(unit.width(), 13);
    EXPECT_DOUBLE_EQ(unit.height(), 15);

    const ResolvedCells r = resolvedcells::resolvedClusterCells(d, {}, 1);
    // Three 13-inch units in one row with a 2-inch gap give 3 × 13 + 2 × 2 = 43. Each cell starts
    // 15 inches (unit plus gap) after the one before it and spans the full height.
    EXPECT_DOUBLE_EQ(r.widthInches, 43);
    EXPECT_DOUBLE_EQ(r.heightInches, 15);
    ASSERT_EQ(r.cells.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        expectRect(r.cells[j], j * 15 / 43.0, 0, 13 / 43.0, 1);
    }
}

TEST(ResolvedCells, CellSizesFollowTheAspect)
{
    struct Case
    {
        FrameAspect aspect;
        double w;
        double h;
    };
    // cellInches and eachInches set the long side, so 12 inches at 5:4 gives 12 by 9.6, and at 4:5
    // gives 9.6 by 12.
    const Case cases[] = {
        { FrameAspect::landscape32, 12, 8 },
        { FrameAspect::portrait23, 8, 12 },
        { FrameAspect::landscape54, 12, 9.6 },
        { FrameAspect::portrait45, 9.6, 12 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(frameratios::frameAspectText(c.aspect).toStdString());
        CollageDesign collage;
        collage.layoutID = QStringLiteral("1x2");
        collage.cellAspect = c.aspect;
        collage.cellInches = 12;
        collage.gapInches = 1;
        const ResolvedCells r = resolvedcells::resolvedCollageCells(collage, {});
        // Two cells side by side with a 1-inch gap: at 3:2 that is 2 × 12 + 1 = 25 wide.
        EXPECT_DOUBLE_EQ(r.widthInches, 2 * c.w + 1);
        EXPECT_DOUBLE_EQ(r.heightInches, c.h);

        ClusterDesign cluster;
        cluster.eachAspect = c.aspect;
        cluster.eachInches = 12;
        // With no mount and a third argument of 0, the unit is exactly the aspect-shaped print
        // size.
        cluster.mountInches = 0;
        const QSizeF unit = cluster.unitSize(0);
        EXPECT_DOUBLE_EQ(unit.width(), c.w);
        EXPECT_DOUBLE_EQ(unit.height(), c.h);
    }
}

TEST(ResolvedCells, UnknownIdsFallBackToFirstPreset)
{
    CollageDesign collage;
    // "5x5" is not a preset, and the custom ID matches no layout in the list, so both lookups
    // miss.
    collage.layoutID = QStringLiteral("5x5");
    collage.customLayoutID = QUuid::createUuid();
    const std::vector<CustomLayout> layouts { CustomLayout {} };
    const ResolvedCells r = resolvedcells::resolvedCollageCells(collage, layouts);
    ASSERT_EQ(r.cells.size(), 2u); // "1x2", not the new-record "2x2"
    // The fallback "1x2" keeps the new design's 10-inch cells and 0.5-inch gap: 2 × 10 + 0.5 wide
    // by 10 high.
    EXPECT_DOUBLE_EQ(r.widthInches, 20.5);
    EXPECT_DOUBLE_EQ(r.heightInches, 10);

    ClusterDesign cluster;
    // "2x3" works for a collage but not for a cluster, so the cluster falls back to its own first
    // preset: three 8-inch units with 2-inch gaps.
    cluster.layoutID = QStringLiteral("2x3");
    cluster.mountInches = 0;
    const ResolvedCells c = resolvedcells::resolvedClusterCells(cluster, layouts, 0);
    ASSERT_EQ(c.cells.size(), 3u); // "1x3"
    EXPECT_DOUBLE_EQ(c.widthInches, 3 * 8 + 2 * 2);
}

TEST(ResolvedCells, RowAndColumnGridsSpanTheOtherAxis)
{
    struct Case
    {
        const char *id;
        bool cluster;
        qsizetype count;
        bool oneRow;
    };
    // In these IDs the first number counts rows and the second counts columns, so "1x3" is a
    // single row and "3x1" a single column.
    const Case cases[] = {
        { "1x3", false, 3, true },
        { "3x1", false, 3, false },
        { "2x1", false, 2, false },
        { "1x4", true, 4, true },
        { "2x1", true, 2, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        ResolvedCells r;
        if (c.cluster) {
            ClusterDesign d;
            d.layoutID = QString::fromUtf8(c.id);
            r = resolvedcells::resolvedClusterCells(d, {}, 0.75);
        } else {
            CollageDesign d;
            d.layoutID = QString::fromUtf8(c.id);
            r = resolvedcells::resolvedCollageCells(d, {});
        }
        ASSERT_EQ(static_cast<qsizetype>(r.cells.size()), c.count);
        for (const auto &cell : r.cells) {
            // Cells in a single row all start at the top and span the full height; cells in a
            // single column likewise span the full width.
            EXPECT_EQ(c.oneRow ? cell.y() : cell.x(), 0);
            EXPECT_EQ(c.oneRow ? cell.height() : cell.width(), 1);
        }
        // The last cell ends exactly at the far edge, so no margin is left after it.
        EXPECT_DOUBLE_EQ(
            (c.oneRow ? r.cells.back().x() + r.cells.back().width() : r.cells.back().y() + r.cells.back().height()), 1);
    }

    CollageDesign six;
    six.layoutID = QStringLiteral("2x3");
    const ResolvedCells r = resolvedcells::resolvedCollageCells(six, {});
    ASSERT_EQ(r.cells.size(), 6u);
    // Index 2 is still in the first row, to the right of index 1; index 3 starts the second row at
    // x = 0.
    EXPECT_GT(r.cells[2].x(), r.cells[1].x()); // index = row × cols + column
    EXPECT_EQ(r.cells[3].x(), 0);
    EXPECT_GT(r.cells[3].y(), 0);
}

TEST(ResolvedCells, CustomLayoutSizeAndCells)
{
    struct Case
    {
        double aspectW;
        double aspectH;
        double width;
        double height;
    };
    // Without a locked size, the long side is the design's overallInches, 24 here, and the other
    // side follows the ratio: 3:2 gives 24 by 16. A zero height reads as square, whether the width
    // is 5 or 0.
    const Case cases[] = {
        { 3, 2, 24, 16 },
        { 2, 3, 16, 24 },
        { 1, 1, 24, 24 },
        { 5, 0, 24, 24 },
        { 0, 0, 24, 24 },
        // Zero or negative proportions read as the narrowest canvas, 0.05.
        { 0, 4, 1.2, 24 },
        { -3, 2, 1.2, 24 },
        { 3, -2, 1.2, 24 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.aspectW << ":" << c.aspectH);
        CustomLayout l = layoutWithAspect(c.aspectW, c.aspectH);
        l.kind = ProductKind::cluster; // the kind plays no part
        CollageDesign d;
        d.customLayoutID = l.id;
        // The layout is found by ID, not by position, since the list starts with an unrelated
        // layout. A layout with no cells resolves to no cells.
        const ResolvedCells r = resolvedcells::resolvedCollageCells(d, { CustomLayout {}, l });
        EXPECT_DOUBLE_EQ(r.widthInches, c.width);
        EXPECT_DOUBLE_EQ(r.heightInches, c.height);
        EXPECT_TRUE(r.cells.empty());
    }

    CustomLayout l = layoutWithAspect(2, 1);
    LayoutCell odd;
    odd.x = 1.2;
    odd.w = -0.1;
    LayoutCell second;
    second.x = 0.5;
    second.y = 0.25;
    second.w = 0.4;
    second.h = 0.5;
    second.mountInches = 9;
    // Cell rectangles pass through unchecked: the x of 1.2, past the right edge, and the negative
    // width of -0.1 come back as they were given.
    l.cells = { odd, second };
    ClusterDesign cluster;
    cluster.customLayoutID = l.id;
    cluster.layoutID = QStringLiteral("2x2");
    // While the custom layout is found, the cluster's layoutID of "2x2" plays no part; with a
    // third argument of 3, the 2:1 layout resolves to 36 by 18.
    const ResolvedCells r = resolvedcells::resolvedClusterCells(cluster, { l }, 3);
    EXPECT_DOUBLE_EQ(r.widthInches, 36);
    EXPECT_DOUBLE_EQ(r.heightInches, 18);
    ASSERT_EQ(r.cells.size(), 2u);
    expectRect(r.cells[0], 1.2, 0, -0.1, 0.3);
    // The cell's own mountInches of 9 does not change its rectangle.
    expectRect(r.cells[1], 0.5, 0.25, 0.4, 0.5);

    // The shared mount shapes grid units only.
    cluster.mountInches = 5;
    EXPECT_EQ(resolvedcells::resolvedClusterCells(cluster, { l }, 3), r);
    // Without the custom ID, the cluster resolves its "2x2" grid, whose units include the shared
    // mount, so changing mountInches now changes the width.
    cluster.customLayoutID.reset();
    const ResolvedCells before = resolvedcells::resolvedClusterCells(cluster, { l }, 3);
    cluster.mountInches = 1;
    EXPECT_NE(resolvedcells::resolvedClusterCells(cluster, { l }, 3).widthInches, before.widthInches);
}

TEST(ResolvedCells, LockedSizeIgnoresOverallInches)
{
    CustomLayout l = layoutWithAspect(1, 3);
    // With lockSize set, the locked width and height are used as they stand, even though they do
    // not match the 1:3 ratio.
    l.lockSize = true;
    l.lockedWidthInches = 40;
    l.lockedHeightInches = 10;
    CollageDesign d;
    d.customLayoutID = l.id;
    for (double overall : { 24.0, 60.0 }) {
        d.overallInches = overall;
        const ResolvedCells r = resolvedcells::resolvedCollageCells(d, { l });
        EXPECT_EQ(r.widthInches, 40);
        EXPECT_EQ(r.heightInches, 10);
    }
}

TEST(ResolvedCells, DegenerateInputsStayFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();

    CustomLayout zeroCells = layoutWithAspect(0, 0);
    LayoutCell flat;
    flat.w = 0;
    flat.h = 0;
    zeroCells.cells = { flat, flat };
    // The largest double divided by 1e-300 exceeds the range of a double, so this ratio cannot be
    // represented.
    CustomLayout overflow = layoutWithAspect(big, 1e-300);
    CustomLayout notANumber = layoutWithAspect(nan, 2);
    // The cell's position and size fields are all NaN or infinite; below, the cell is expected to
    // resolve to an empty rectangle at the origin.
    notANumber.cells = { LayoutCell { QUuid::createUuid(), nan, inf, -inf, nan, CellShape::oval, 1, 1, std::nullopt } };
    const std::vector<CustomLayout> layouts { zeroCells, overflow, notANumber };

    for (const auto &l : layouts) {
        SCOPED_TRACE(jsonkit::uuidText(l.id).toStdString());
        CollageDesign d;
        d.customLayoutID = l.id;
        expectFinite(resolvedcells::resolvedCollageCells(d, layouts));
        // An overallInches of 0 gives a zero long side, which must not turn the fractions into
        // NaN.
        d.overallInches = 0;
        expectFinite(resolvedcells::resolvedCollageCells(d, layouts));
    }
    CollageDesign nanLayout;
    nanLayout.customLayoutID = notANumber.id;
    const ResolvedCells r = resolvedcells::resolvedCollageCells(nanLayout, layouts);
    EXPECT_DOUBLE_EQ(r.widthInches, 1.2); // a ratio that is not a number counts as the narrowest, 0.05
    EXPECT_EQ(r.heightInches, 24);
    expectRect(r.cells.at(0), 0, 0, 0, 0);

    // A grid of zero-sized cells and no gaps has zero size and zero fractions.
    CollageDesign empty;
    empty.cellInches = 0;
    empty.gapInches = 0;
    // Every cell here is divided by a zero overall size, and the fractions still come out as 0,
    // not NaN.
    const ResolvedCells none = resolvedcells::resolvedCollageCells(empty, {});
    expectFinite(none);
    EXPECT_EQ(none.widthInches, 0);
    ASSERT_EQ(none.cells.size(), 4u);
    expectRect(none.cells[3], 0, 0, 0, 0);

    ClusterDesign cancelled;
    cancelled.layoutID = QStringLiteral("1x2");
    cancelled.eachInches = 2;
    cancelled.mountInches = 0;
    cancelled.gapInches = -3.2; // 2 × 1.6 − 3.2 = 0 wide
    expectFinite(resolvedcells::resolvedClusterCells(cancelled, {}, 0));
    // An infinite unit size would otherwise give infinity over infinity; the fractions must still
    // be finite.
    cancelled.eachInches = inf;
    expectFinite(resolvedcells::resolvedClusterCells(cancelled, {}, 0));
}
