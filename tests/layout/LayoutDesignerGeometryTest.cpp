/*
 * Checks the sheet-size rule: the sheet keeps its own 1060 x 760 when that plus the window frame
 * fits the available area, else shrinks to the area minus the frame, never below the 700 x 420
 * minimum, and keeps its own size when there is no screen.
 */
#include "layout/LayoutDesignerGeometry.h"

#include <gtest/gtest.h>

TEST(LayoutDesignerGeometry, KeepsItsSizeWhereItFitsElseFitsTheAvailableArea)
{
    const QSize own(1060, 760);
    const QSize minimum(700, 420);
    const QMargins titleBar(0, 32, 0, 0);
    struct Case
    {
        const char *name;
        QRect available;
        QMargins frame;
        QSize expected;
    };
    // For example, 1024 x 600 with a 2, 24, 2, 2 frame gives 1024 - 4 = 1020 by 600 - 26 = 574.
    const Case cases[] = {
        { "1920 x 1080 with a panel", QRect(0, 27, 1920, 1053), titleBar, own },
        { "just fits", QRect(0, 0, 1062, 794), QMargins(1, 32, 1, 2), own },
        { "1366 x 768 without panels", QRect(0, 0, 1366, 768), titleBar, QSize(1060, 736) },
        { "1366 x 768 with a top panel", QRect(0, 28, 1366, 740), QMargins(1, 30, 1, 1), QSize(1060, 709) },
        { "a second screen to the right", QRect(1920, 0, 1366, 768), titleBar, QSize(1060, 736) },
        { "1024 x 600", QRect(0, 0, 1024, 600), QMargins(2, 24, 2, 2), QSize(1020, 574) },
        { "never below the minimum", QRect(0, 0, 640, 400), titleBar, minimum },
        { "no screen: its own size", QRect(), titleBar, own },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutdesignergeometry::sheetSize(own, minimum, c.available, c.frame), c.expected);
    }
}
