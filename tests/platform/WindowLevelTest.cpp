#include "platform/WindowLevel.h"

#include <gtest/gtest.h>

#include <QWidget>

TEST(WindowLevel, HigherLevelsAreRaisedAgainAfterALowerWindow)
{
    QWidget standby;
    QWidget show;
    QWidget presentation;
    QWidget plain;
    WindowLevel::set(standby, WindowLevel::Standby);
    WindowLevel::set(presentation, WindowLevel::Presentation);
    WindowLevel::set(show, WindowLevel::Presentation);
    EXPECT_TRUE(standby.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(standby.isWindow());
    EXPECT_EQ(WindowLevel::of(standby), 999);
    EXPECT_EQ(WindowLevel::of(plain), 0);

    WindowLevel::orderFront(presentation);
    plain.show();
    WindowLevel::orderFront(standby);
    // The hidden level-1000 window is left alone.
    EXPECT_EQ(WindowLevel::raiseOrder(standby), (QList<QWidget *>{&standby, &presentation}));
    EXPECT_TRUE(standby.isVisible());

    WindowLevel::orderFront(show);
    const QList<QWidget *> order = WindowLevel::raiseOrder(standby);
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order.first(), &standby);
    EXPECT_TRUE(order.contains(&show) && order.contains(&presentation));
    // Windows of the same level are not raised again over one another.
    EXPECT_EQ(WindowLevel::raiseOrder(presentation), (QList<QWidget *>{&presentation}));
}
