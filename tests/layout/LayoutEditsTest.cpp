/*
 * Checks the layout editing functions against hand-built layouts: typed canvas sizes that rescale
 * boxes, seeded locked sizes, fitting boxes to the canvas proportion, presets, adding, copying and
 * removing boxes, shapes, typed box sizes, mounts and the save rule. Cell positions and sizes are
 * fractions of the canvas, while locked sizes, typed box aspects and mounts are in inches. Each
 * typed value comes with a per-unit factor, and typed / factor gives inches. Most tests walk a
 * table of cases under SCOPED_TRACE, so a failing row is reported by its name or values.
 */
#include "layout/LayoutEdits.h"

#include "LayoutTestCells.h"

#include "layout/LayoutPresets.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(LayoutEdits, TypedCanvasWidthKeepsBoxesAtRealSize)
{
    // Millimetres: 20 inches shows as 508; 254 typed is 10 inches, so each box doubles (k = 2).
    CustomLayout l = testLayout(20, 20, { testCell(0.1, 0.2, 0.3, 0.4), testCell(0.6, 0.1, 0.3, 0.2) });
    // Locking the size makes the typed width a real measure; the canvas is 20 inches square before
    // the edit.
    l.lockSize = true;
    l.lockedWidthInches = 20;
    l.lockedHeightInches = 20;
    // 254 / 25.4 = 10 inches, half of the stored 20, so every horizontal position and width is
    // multiplied by 20 / 10 = 2.
    layoutedits::setCanvasWidth(l, 254, 25.4);
    // Both the locked width and the canvas proportion take the new inches.
    EXPECT_EQ(l.lockedWidthInches, 10);
    EXPECT_EQ(l.aspectW, 10);
    EXPECT_DOUBLE_EQ(l.cells[0].x, 0.2);
    EXPECT_DOUBLE_EQ(l.cells[0].w, 0.6);
    // 0.6 × 2 = 1.2 is held at 1.0, while the width still doubles to 0.6, so the box reaches past
    // the right edge.
    EXPECT_DOUBLE_EQ(l.cells[1].x, 1.0); // capped, and left sticking out
    EXPECT_DOUBLE_EQ(l.cells[1].w, 0.6);
    EXPECT_EQ(l.cells[0].y, 0.2); // the other axis stays
    EXPECT_EQ(l.cells[0].h, 0.4);
}

TEST(LayoutEdits, TypedCanvasSizeFloors)
{
    // One row per typed width: the stored width before the edit, the typed value, the width
    // expected after it, and the box width expected from scaling 0.3 by stored / expected.
    struct Case
    {
        const char *name;
        double stored, typed, expected;
        double boxW;
    };
    // A typed 0, -3, 0.2 or NaN is held at 0.5 inch, so 0.3 × 20 / 0.5 = 12 is held at a box width
    // of 1.0. A stored 0.3 counts as 0.5, so typing 1 gives 0.3 × 0.5 / 1 = 0.15.
    const Case cases[] = {
        { "zero", 20, 0, 0.5, 1.0 },
        { "negative", 20, -3, 0.5, 1.0 },
        { "below the floor", 20, 0.2, 0.5, 1.0 },
        { "the same width rescales nothing", 20, 20, 20, 0.3 },
        { "a stored 0.3 counts as 0.5", 0.3, 1, 1, 0.15 },
        { "not a number", 20, NAN, 0.5, 1.0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CustomLayout l = testLayout(1, 1, { testCell(0, 0, 0.3, 0.3) });
        l.lockSize = true;
        l.lockedWidthInches = c.stored;
        // Factor 1 means the typed values are already inches.
        layoutedits::setCanvasWidth(l, c.typed, 1);
        EXPECT_EQ(l.lockedWidthInches, c.expected);
        EXPECT_DOUBLE_EQ(l.cells[0].w, c.boxW);
    }
    CustomLayout l = testLayout(1, 1, { testCell(0, 0.1, 0.3, 0.3) });
    l.lockSize = true;
    // Heights rescale the same way. The expected halving, 0.3 to 0.15 and 0.1 to 0.05, means the
    // height counts as 20 inches before 40 is typed.
    layoutedits::setCanvasHeight(l, 40, 1);
    EXPECT_EQ(l.lockedHeightInches, 40);
    EXPECT_EQ(l.aspectH, 40);
    EXPECT_DOUBLE_EQ(l.cells[0].h, 0.15);
    EXPECT_DOUBLE_EQ(l.cells[0].y, 0.05);
}

TEST(LayoutEdits, SeedLockedSizeFromProportions)
{
    struct Case
    {
        double w, h, lockedW, lockedH;
    };
    // The long side becomes 30 inches and the short side follows the proportion: 9 / 16 × 30 =
    // 16.875 and 4 / 5 × 30 = 24. A zero side gives a 30-inch square, and 1:100 gives 1.5 rather
    // than 30 / 100 = 0.3.
    const Case cases[] = { { 16, 9, 30, 16.875 }, { 4, 5, 24, 30 }, { 1, 0, 30, 30 }, { 1, 100, 1.5, 30 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " : " << c.h);
        CustomLayout l = testLayout(c.w, c.h);
        l.lockSize = true;
        // Seeding writes the same inches into the locked size and the canvas proportion, as the
        // last two checks show.
        layoutedits::seedLockedSize(l);
        EXPECT_DOUBLE_EQ(l.lockedWidthInches, c.lockedW);
        EXPECT_DOUBLE_EQ(l.lockedHeightInches, c.lockedH);
        EXPECT_DOUBLE_EQ(l.aspectW, c.lockedW);
        EXPECT_DOUBLE_EQ(l.aspectH, c.lockedH);
    }
}

TEST(LayoutEdits, FitBoxesToCanvasAspect)
{
    struct Case
    {
        const char *name;
        double aspectW, aspectH;
        LayoutCell cell;
        double w, h;
    };
    // Height follows width × the canvas aspectW / aspectH × the box's own aspectH / aspectW, so
    // 0.3 × 4 / 5 = 0.24 and 0.2 × 3 / 2 × 4 / 3 = 0.4. A box that would pass the right or bottom
    // edge is cut to the space left (1 − 0.7 = 0.3, 1 − 0.8 = 0.2), and the other side is kept
    // square to it.
    const Case cases[] = {
        { "square box on 4:5", 4, 5, testCell(0.1, 0.1, 0.3, 0.1), 0.3, 0.3 * 0.8 },
        { "cut to the right edge", 1, 1, testCell(0.7, 0.1, 0.5, 0.5), 0.3, 0.3 },
        { "cut to the bottom edge", 1, 1, testCell(0.1, 0.8, 0.5, 0.5), 0.2, 0.2 },
        { "at least 0.05 wide", 1, 1, testCell(0.1, 0.1, 0.01, 0.5), 0.05, 0.05 },
        { "own aspect 3:4 on 3:2", 3, 2, testCell(0.1, 0.1, 0.2, 0.2, 3, 4), 0.2, 0.2 * 1.5 * 4 / 3 },
        { "zero aspectH counts 1", 1, 1, testCell(0.1, 0.1, 0.2, 0.5, 2, 0), 0.2, 0.2 },
        { "negative aspect counts 1", 1, 1, testCell(0.1, 0.1, 0.2, 0.5, -2, 1), 0.2, 0.2 },
        { "zero aspect counts 1", 1, 1, testCell(0.1, 0.1, 0.2, 0.5, 0, 1), 0.2, 0.2 },
        { "infinite aspect counts 1", 1, 1, testCell(0.1, 0.1, 0.2, 0.5, INFINITY, 1), 0.2, 0.2 },
        { "not-a-number aspect counts 1", 1, 1, testCell(0.1, 0.1, 0.2, 0.5, NAN, 1), 0.2, 0.2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CustomLayout l = testLayout(c.aspectW, c.aspectH, { c.cell });
        layoutedits::fitBoxesToCanvasAspect(l);
        EXPECT_NEAR(l.cells[0].w, c.w, 1e-12);
        EXPECT_NEAR(l.cells[0].h, c.h, 1e-12);
        // Fitting changes only the size; the position stays in every row. The result must stay
        // finite even for zero, negative, infinite or NaN box aspects, which count as 1.
        EXPECT_EQ(l.cells[0].x, c.cell.x);
        EXPECT_EQ(l.cells[0].y, c.cell.y);
        EXPECT_TRUE(std::isfinite(l.cells[0].w) && std::isfinite(l.cells[0].h));
    }
    // A locked layout comes back equal to its copy taken before the call.
    CustomLayout locked = testLayout(4, 5, { testCell(0.1, 0.1, 0.3, 0.1) });
    locked.lockSize = true;
    const CustomLayout before = locked;
    layoutedits::fitBoxesToCanvasAspect(locked);
    EXPECT_EQ(locked, before);
}

TEST(LayoutEdits, PresetAndSwap)
{
    CustomLayout l = testLayout(4, 5);
    layoutedits::swapOrientation(l);
    EXPECT_EQ(l.aspectW, 5);
    EXPECT_EQ(l.aspectH, 4);
    // A preset sets the proportion, and the expected 30 shows it also gives the long side 30
    // inches.
    layoutedits::applyCanvasPreset(l, 16, 9);
    EXPECT_EQ(l.aspectW, 16);
    EXPECT_EQ(l.aspectH, 9);
    EXPECT_EQ(l.lockedWidthInches, 30);
    // The preset lists are checked by count and by the names at fixed positions, so reordering or
    // inserting presets changes what these lines expect.
    ASSERT_EQ(layoutpresets::layoutAspectPresets().size(), 7u);
    EXPECT_EQ(layoutpresets::layoutAspectPresets()[5].name, QStringLiteral("16:9"));
    EXPECT_EQ(layoutpresets::layoutBoxPresets()[1].name, QStringLiteral("Portrait 3:4"));
}

TEST(LayoutEdits, AddBoxCascade)
{
    struct Case
    {
        const char *name;
        double aspectW, aspectH;
        int existing;
        double bw, bh;
        double x, y, w, h;
    };
    // Boxes cascade 0.05 down and right per existing box, starting at 0.05; 7 existing give 8 ×
    // 0.05 = 0.40, and the tenth box is held at 0.40 too. A square is 0.32 on 1:1 but 0.32 × 0.64
    // on 2:1, so at 0.40 its bottom would be 1.04, and y is pulled in to 1 − 0.64 = 0.36. A 2:3
    // box on a 3:1 canvas is 0.7 high and 0.7 × 2 / 3 / 3 wide.
    const Case cases[] = {
        { "first square on 1:1", 1, 1, 0, 1, 1, 0.05, 0.05, 0.32, 0.32 },
        { "second square", 1, 1, 1, 1, 1, 0.10, 0.10, 0.32, 0.32 },
        { "portrait 2:3 on 3:1 is 0.7 high", 3, 1, 0, 2, 3, 0.05, 0.05, 0.7 * (2.0 / 3) / 3, 0.7 },
        { "eighth box at 0.40", 1, 1, 7, 1, 1, 0.40, 0.40, 0.32, 0.32 },
        { "tenth box at 0.40", 1, 1, 9, 1, 1, 0.40, 0.40, 0.32, 0.32 },
        { "pulled in where it does not fit", 2, 1, 9, 1, 1, 0.40, 0.36, 0.32, 0.64 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The existing cells are default-built and only make up the count.
        CustomLayout l = testLayout(c.aspectW, c.aspectH, std::vector<LayoutCell>(c.existing));
        const QUuid id = layoutedits::addBox(l, CellShape::oval, c.bw, c.bh);
        ASSERT_EQ(l.cells.size(), size_t(c.existing + 1));
        const LayoutCell &cell = l.cells.back();
        EXPECT_EQ(cell.id, id);
        EXPECT_NEAR(cell.x, c.x, 1e-12);
        EXPECT_NEAR(cell.y, c.y, 1e-12);
        EXPECT_NEAR(cell.w, c.w, 1e-12);
        EXPECT_NEAR(cell.h, c.h, 1e-12);
        EXPECT_EQ(cell.shape, CellShape::oval);
        EXPECT_EQ(cell.aspectW, c.bw);
        EXPECT_EQ(cell.aspectH, c.bh);
        // A new box has no mount of its own.
        EXPECT_FALSE(cell.mountInches);
    }
}

TEST(LayoutEdits, DuplicateAndRemove)
{
    // The source box has a non-default shape, aspect and mount, so the comparison below shows each
    // one is copied.
    LayoutCell a = testCell(0.9, 0.2, 0.1, 0.3, 3, 4);
    a.shape = CellShape::rounded;
    a.mountInches = 2;
    CustomLayout l = testLayout(1, 1, { a, testCell(0.1, 0.1, 0.2, 0.2) });
    const auto copyID = layoutedits::duplicateCell(l, a.id);
    ASSERT_TRUE(copyID);
    ASSERT_EQ(l.cells.size(), 3u);
    LayoutCell copy = l.cells.back();
    EXPECT_EQ(copy.id, *copyID);
    EXPECT_NE(copy.id, a.id);
    // The copy keeps x and moves down by 0.04, from 0.2 to 0.24.
    EXPECT_DOUBLE_EQ(copy.x, 0.9);
    EXPECT_DOUBLE_EQ(copy.y, 0.24);
    // With id and y put back, the copy must equal the source in every other field.
    copy.id = a.id;
    copy.y = a.y;
    EXPECT_EQ(copy, a);
    // An id that isn't in the layout gives no copy.
    EXPECT_FALSE(layoutedits::duplicateCell(l, QUuid::createUuid()));

    // Removing the first cell keeps the rest in order, leaving the copy last.
    layoutedits::removeCell(l, a.id);
    ASSERT_EQ(l.cells.size(), 2u);
    EXPECT_EQ(l.cells.back().id, *copyID);
}

TEST(LayoutEdits, CircleSquaresTheBox)
{
    // Unlocked 16:9: width min(0.4 / 1.78, 0.9) and h 0.4.
    CustomLayout l = testLayout(16, 9, { testCell(0.1, 0.6, 0.3, 0.2, 3, 4) });
    layoutedits::setCellShape(l, l.cells[0].id, CellShape::circle);
    EXPECT_EQ(l.cells[0].shape, CellShape::circle);
    EXPECT_NEAR(l.cells[0].w, 0.4 / (16.0 / 9), 1e-12);
    EXPECT_NEAR(l.cells[0].h, 0.4, 1e-12);
    // A circle's own aspect becomes 1:1, replacing 3:4.
    EXPECT_EQ(l.cells[0].aspectW, 1);

    // Locked 30 x 20: side min(20, 30, 0.3 x 30) = 9 inches.
    CustomLayout locked = testLayout(30, 20, { testCell(0.1, 0.1, 0.3, 0.2) });
    locked.lockSize = true;
    layoutedits::setCellShape(locked, locked.cells[0].id, CellShape::circle);
    // The circle's side in inches goes into the box aspect and then into fractions of each side: 9
    // / 30 = 0.3 wide and 9 / 20 = 0.45 high.
    EXPECT_DOUBLE_EQ(locked.cells[0].aspectW, 9);
    EXPECT_DOUBLE_EQ(locked.cells[0].aspectH, 9);
    EXPECT_DOUBLE_EQ(locked.cells[0].w, 0.3);
    EXPECT_DOUBLE_EQ(locked.cells[0].h, 0.45);

    // Other shapes change only the shape.
    CustomLayout other = testLayout(16, 9, { testCell(0.1, 0.6, 0.3, 0.2, 3, 4) });
    layoutedits::setCellShape(other, other.cells[0].id, CellShape::oval);
    LayoutCell expected = testCell(0.1, 0.6, 0.3, 0.2, 3, 4);
    expected.id = other.cells[0].id;
    expected.shape = CellShape::oval;
    // Only the shape differs from the untouched cell.
    EXPECT_EQ(other.cells[0], expected);
}

TEST(LayoutEdits, TypedBoxSize)
{
    struct Case
    {
        const char *name;
        double x;
        double typed, factor;
        double aspectW, w, newX;
    };
    // The canvas is locked at 30 × 20, and the expected 0.5 for a typed 15 shows it counts as 30
    // inches wide. Typed / factor becomes aspectW, the width fraction is that / 30 held between
    // 0.02 and 1, and x is pulled in so x + w stays at most 1 (0.8 → 0.5; 0.4 → 0 for a full-width
    // box). Zero or negative gives 0.1 inch, and 0.1 / 30 ≈ 0.0033 is raised to 0.02.
    const Case cases[] = {
        { "half the canvas pulls the box in", 0.8, 15, 1, 15, 0.5, 0.5 },
        { "zero gives 0.1 inch, raised to 0.02", 0.8, 0, 1, 0.1, 0.02, 0.8 },
        { "negative", 0.1, -5, 1, 0.1, 0.02, 0.1 },
        { "wider than the canvas", 0.4, 100, 1, 100, 1, 0 },
        { "centimetres", 0.1, 15, 2.54, 15 / 2.54, 15 / 2.54 / 30, 0.1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CustomLayout l = testLayout(30, 20, { testCell(c.x, 0.1, 0.1, 0.1, 2, 3) });
        l.lockSize = true;
        layoutedits::setBoxWidth(l, l.cells[0].id, c.typed, c.factor);
        EXPECT_NEAR(l.cells[0].aspectW, c.aspectW, 1e-12);
        EXPECT_EQ(l.cells[0].aspectH, 3); // the other proportion stays
        EXPECT_NEAR(l.cells[0].w, c.w, 1e-12);
        EXPECT_NEAR(l.cells[0].x, c.newX, 1e-12);
        // A width edit leaves the height alone.
        EXPECT_EQ(l.cells[0].h, 0.1);
    }
    // The fields measure the canvas as at least 1 inch, both shown and typed.
    CustomLayout small = testLayout(1, 1, { testCell(0, 0, 0.5, 0.5) });
    small.lockSize = true;
    small.lockedWidthInches = 0.5;
    const QUuid id = small.cells[0].id;
    // A 0.5-wide box on a canvas counted as 1 inch reads as 0.5 × 1 = 0.5.
    EXPECT_DOUBLE_EQ(layoutedits::boxWidthInUnits(small, id, 1), 0.5);
    // In the centimetre round trip, 0.5 × 2.54 = 1.27 is typed back as 0.5 inch of a 1-inch
    // canvas, so the width stays 0.5.
    layoutedits::setBoxWidth(small, id, layoutedits::boxWidthInUnits(small, id, 2.54), 2.54);
    EXPECT_DOUBLE_EQ(small.cells[0].w, 0.5);
    // An unknown id reads as 0.
    EXPECT_EQ(layoutedits::boxWidthInUnits(small, QUuid::createUuid(), 1), 0);
}

TEST(LayoutEdits, Mounts)
{
    CustomLayout l = testLayout(1, 1, { testCell(0, 0, 0.5, 0.5) });
    const QUuid id = l.cells[0].id;
    // Typed mounts are divided by the factor and negatives are held at 0; useDefaultMount clears
    // the box's own value, so it has none.
    layoutedits::setCellMount(l, id, 2, 1);
    EXPECT_EQ(l.cells[0].mountInches, 2.0);
    layoutedits::setCellMount(l, id, -1, 1);
    EXPECT_EQ(l.cells[0].mountInches, 0.0);
    layoutedits::useDefaultMount(l, id);
    EXPECT_FALSE(l.cells[0].mountInches);
    // The layout default follows the same rule: 5.08 / 2.54 = 2, and a negative gives 0.
    layoutedits::setDefaultMount(l, 5.08, 2.54);
    EXPECT_DOUBLE_EQ(l.defaultMountInches, 2);
    layoutedits::setDefaultMount(l, -1, 2.54);
    EXPECT_EQ(l.defaultMountInches, 0);
}

TEST(LayoutEdits, SaveRuleAndCellCount)
{
    struct Case
    {
        QString name;
        int cells;
        bool canSave;
        QString count;
    };
    // A layout can be saved only with at least one cell and a name that is neither null nor only
    // spaces or tabs; a lone newline still counts as a name here. The count text uses "cell" only
    // for 1.
    const Case cases[] = {
        { QStringLiteral("Wall"), 0, false, QStringLiteral("0 cells") },
        { QStringLiteral("Wall"), 1, true, QStringLiteral("1 cell") },
        { QStringLiteral("   "), 2, false, QStringLiteral("2 cells") },
        { QStringLiteral(" \t"), 2, false, QStringLiteral("2 cells") },
        { QStringLiteral("\n"), 1, true, QStringLiteral("1 cell") },
        { QStringLiteral("  Wall "), 1, true, QStringLiteral("1 cell") },
        { QString(), 1, false, QStringLiteral("1 cell") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CustomLayout l = testLayout(1, 1, std::vector<LayoutCell>(c.cells));
        l.name = c.name;
        EXPECT_EQ(layoutedits::canSaveLayout(l), c.canSave);
        EXPECT_EQ(layoutedits::cellCountText(l), c.count);
    }
}
