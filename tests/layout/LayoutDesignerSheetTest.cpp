/*
 * Opens a real designer sheet on a single offscreen screen of several sizes and checks that it
 * sizes itself to its owner's screen. Each case replaces the offscreen screen set and waits for
 * the new geometry. It then shows an owner window on that screen and opens the sheet as its child.
 * Finally it compares the sheet and its view with the expected size and checks that the frame
 * stays inside the screen.
 */
#include "layout/LayoutDesignerSheet.h"

#include "LayoutTestCells.h"

#include "layout/LayoutDesignerView.h"
#include "store/StoreFixture.h"
#include "support/OffscreenScreens.h"

#include <QJsonArray>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// On a laptop's screen the whole sheet, title bar included, stays on the
// screen: its own size where that fits, else the screen's available area.
TEST(LayoutDesignerSheet, FitsTheOwnersScreen)
{
    const ksvtest::ScreensKept kept;
    StoreFixture fixture;
    const std::unique_ptr<ContentStore> store = fixture.makeStore();
    // The offscreen windows have no frame, so the sheet assumes a title bar.
    const QMargins frame = LayoutDesignerSheet::assumedFrame;
    struct Case
    {
        QRect screen;
        QSize expected;
    };
    // 1280 x 720 gives 720 - 688 = 32 pixels of assumed frame height, the same margin as 768 - 736
    // in the 1366 x 768 case.
    const Case cases[] = {
        { QRect(0, 0, 1920, 1080), QSize(1060, 760) },
        { QRect(0, 0, 1366, 768), QSize(1060, 736) },
        { QRect(0, 0, 1280, 720), QSize(1060, 688) },
        { QRect(1920, 0, 1366, 768), QSize(1060, 736) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.screen.x() << ", " << c.screen.y() << ": " << c.screen.width() << " x " << c.screen.height());
        ASSERT_TRUE(ksvtest::setOffscreenScreens(QJsonArray { ksvtest::offscreenScreen(QStringLiteral("A"), c.screen) }));
        QScreen *screen = ksvtest::screenNamed(QStringLiteral("A"));
        ASSERT_NE(screen, nullptr);
        // The new screen geometry arrives asynchronously, so the test waits for it before placing
        // the owner.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->availableGeometry() == c.screen; }));
        QWidget owner;
        // The owner sits inside the screen, so its screen is the one the sheet measures against.
        owner.setGeometry(QRect(c.screen.topLeft() + QPoint(40, 60), QSize(900, 560)));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        ASSERT_EQ(owner.screen(), screen);

        LayoutDesignerSheet sheet(
            testLayout(3, 2, { testCell(0.1, 0.1, 0.3, 0.3) }), *store, fixture.prefs, [](const CustomLayout &) {}, &owner);
        sheet.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        EXPECT_EQ(sheet.size(), c.expected);
        EXPECT_EQ(sheet.view()->size(), c.expected);
        EXPECT_LE(sheet.height() + frame.top() + frame.bottom(), c.screen.height());
        EXPECT_TRUE(c.screen.contains(sheet.frameGeometry()));
    }
}
