/*
 * Checks window levels. set gives a widget a level and the stay-on-top flag, and of reads the
 * level back, with 0 for a widget never set. raiseOrder lists the visible windows to raise again
 * after the given one comes forward: that window first, then those of higher level.
 */
#include "platform/WindowLevel.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowLevel, HigherLevelsAreRaisedAgainAfterALowerWindow)
{
    QWidget standby;
    QWidget show;
    QWidget presentation;
    QWidget plain;
    windowlevel::set(standby, windowlevel::Standby);
    windowlevel::set(presentation, windowlevel::Presentation);
    windowlevel::set(show, windowlevel::Presentation);
    EXPECT_TRUE(standby.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(standby.isWindow());
    // Standby sits at 999, one below the presentation windows.
    EXPECT_EQ(windowlevel::of(standby), 999);
    EXPECT_EQ(windowlevel::of(plain), 0);

    windowlevel::orderFront(presentation);
    plain.show();
    windowlevel::orderFront(standby);
    // The hidden level-1000 window is left alone.
    EXPECT_EQ(windowlevel::raiseOrder(standby), (QList<QWidget *> { &standby, &presentation }));
    EXPECT_TRUE(standby.isVisible());

    windowlevel::orderFront(show);
    const QList<QWidget *> order = windowlevel::raiseOrder(standby);
    // After show comes forward, both level-1000 windows follow standby; the test leaves their
    // order between them open.
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order.first(), &standby);
    EXPECT_TRUE(order.contains(&show) && order.contains(&presentation));
    // Windows of the same level are not raised again over one another.
    EXPECT_EQ(windowlevel::raiseOrder(presentation), (QList<QWidget *> { &presentation }));
}
