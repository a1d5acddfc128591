/*
 * Tests the pure layout helpers of the compare grid. columnCount chooses the column count that
 * shows the photos largest and falls back to one. meanAspectRatio averages the readable sizes.
 * rows groups photo indices into rows and pads them with -1. cells gives equal slots inside the
 * padding, and aspectFit centres a size inside a box.
 */
#include "choose/CompareLayout.h"

#include <gtest/gtest.h>

namespace {

struct ColumnCase
{
    const char *name;
    QSizeF area;
    qsizetype count;
    double aspect;
    int columns;
};

TEST(CompareLayoutTest, ColumnCountShowsThePhotosLargest)
{
    // For example, six squares in 1920 by 1080: three columns of two rows give 640 by 540 cells
    // and 540-pixel squares, larger than two columns of three rows, which give 360.
    const ColumnCase cases[] = {
        { "two 3:2 photos in landscape: one row", { 1920, 1080 }, 2, 1.5, 2 },
        { "two 3:2 photos in portrait: one column", { 1080, 1920 }, 2, 1.5, 1 },
        { "one photo", { 1920, 1080 }, 1, 1.5, 1 },
        { "no photos", { 1920, 1080 }, 0, 1.0, 1 },
        // Two and three columns both give two rows limited by the height.
        { "equal areas keep the smaller count", { 600, 400 }, 4, 1.0, 2 },
        { "too small for any count", { 10, 10 }, 3, 1.0, 1 },
        { "zero area", { 0, 0 }, 3, 1.0, 1 },
        { "six square photos in landscape", { 1920, 1080 }, 6, 1.0, 3 },
        { "four tall photos in landscape", { 1920, 1080 }, 4, 2.0 / 3.0, 4 },
    };
    for (const ColumnCase &c : cases)
        EXPECT_EQ(comparelayout::columnCount(c.area, c.count, c.aspect), c.columns) << c.name;
}

TEST(CompareLayoutTest, MeanAspectSkipsUnreadableImages)
{
    // 300 by 200 gives 1.5 and 100 by 100 gives 1; the empty and zero-width sizes are skipped, so
    // the mean is 1.25, and with nothing readable it is 1.0.
    EXPECT_DOUBLE_EQ(comparelayout::meanAspectRatio({ QSizeF(300, 200), QSizeF(), QSizeF(100, 100), QSizeF(0, 50) }), 1.25);
    EXPECT_DOUBLE_EQ(comparelayout::meanAspectRatio({}), 1.0);
    EXPECT_DOUBLE_EQ(comparelayout::meanAspectRatio({ QSizeF(0, 0) }), 1.0);
}

TEST(CompareLayoutTest, RowsArePaddedWithEmptySlots)
{
    const QList<QList<qsizetype>> five = comparelayout::rows(5, 3);
    ASSERT_EQ(five.size(), 2);
    EXPECT_EQ(five[0], (QList<qsizetype> { 0, 1, 2 }));
    EXPECT_EQ(five[1], (QList<qsizetype> { 3, 4, -1 }));
    // No photos still give one row holding one empty slot, and zero columns are treated as one
    // column.
    EXPECT_EQ(comparelayout::rows(0, 3), (QList<QList<qsizetype>> { { -1 } }));
    EXPECT_EQ(comparelayout::rows(2, 0), (QList<QList<qsizetype>> { { 0 }, { 1 } }));
}

TEST(CompareLayoutTest, EverySlotIsEquallyLarge)
{
    // Five photos in three columns make two rows of three cells, and the sixth cell is empty.
    const QList<comparelayout::Cell> cells = comparelayout::cells({ 1000, 600 }, 5, 3);
    ASSERT_EQ(cells.size(), 6);
    EXPECT_EQ(cells[5].photo, -1);
    for (const comparelayout::Cell &c : cells) {
        EXPECT_DOUBLE_EQ(c.slot.width(), cells[0].slot.width());
        EXPECT_DOUBLE_EQ(c.slot.height(), cells[0].slot.height());
    }
    // 8 points of padding, 6 between slots and rows.
    EXPECT_DOUBLE_EQ(cells[0].slot.left(), 8);
    EXPECT_DOUBLE_EQ(cells[2].slot.right(), 992);
    EXPECT_DOUBLE_EQ(cells[3].slot.top(), cells[0].slot.bottom() + 6);
    EXPECT_DOUBLE_EQ(cells[3].slot.bottom(), 592);
    EXPECT_DOUBLE_EQ(cells[0].caption.bottom(), cells[0].slot.bottom());
}

TEST(CompareLayoutTest, AspectFitCentresInsideTheBox)
{
    // The 200-high photo is centred in the 300-high box, (300 - 200) / 2 = 50 from the top; an
    // empty size gives a null rectangle.
    EXPECT_EQ(comparelayout::aspectFit({ 300, 200 }, QRectF(0, 0, 300, 300)), QRectF(0, 50, 300, 200));
    EXPECT_TRUE(comparelayout::aspectFit({}, QRectF(0, 0, 300, 300)).isNull());
}

} // namespace
