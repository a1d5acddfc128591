// Where a popover opens beside its control, inside the window on its screen.
#include "platform/PopoverPlacement.h"

#include <gtest/gtest.h>

using popoverplacement::Align;

TEST(PopoverPlacement, OpensBelowAboveOrOnTheRoomierSideAndStaysInside)
{
    const QRect bounds(0, 0, 1366, 768);
    struct Case
    {
        const char *name;
        QRect anchor;
        QSize size;
        Align align;
        QPoint at;
    };
    // Below starts 4 px under the anchor (100 + 20 + 4 = 124), above ends 4 px over it (700 - 4 -
    // 200 = 496). The anchor's centre for x 400, width 40 is 419, so 419 - 100 = 319. Too tall:
    // room below is 768 - 324 = 444 against 296 above, so below, pulled up to 768 - 600 = 168.
    const std::vector<Case> cases {
        { "room below", { 100, 100, 40, 20 }, { 320, 200 }, Align::leading, { 100, 124 } },
        { "centred below", { 400, 100, 40, 20 }, { 200, 100 }, Align::centre, { 319, 124 } },
        { "no room below: above", { 100, 700, 40, 20 }, { 320, 200 }, Align::leading, { 100, 496 } },
        { "the crop button in the corner", { 1320, 700, 40, 40 }, { 300, 60 }, Align::centre, { 1066, 636 } },
        { "off the right edge: moved left", { 1300, 100, 40, 20 }, { 320, 200 }, Align::leading, { 1046, 124 } },
        { "too tall for either side: the roomier one, kept inside", { 100, 300, 40, 20 }, { 320, 600 }, Align::leading,
            { 100, 168 } },
        { "taller than the bounds: from the top", { 100, 300, 40, 20 }, { 320, 900 }, Align::leading, { 100, 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = popoverplacement::place(c.anchor, c.size, bounds, c.align);
        EXPECT_EQ(at, c.at);
    }
}
