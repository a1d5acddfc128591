/*
 * Checks that KeyableWindow is a frameless top-level window with strong focus that can still
 * become active and receive key presses, counted by a subclass's keyPressEvent.
 */
#include "platform/KeyableWindow.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class KeyCounter : public KeyableWindow
{
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++presses; }
};

} // namespace

TEST(KeyableWindow, FramelessYetActiveAndReceivesKeys)
{
    KeyCounter window;
    window.setGeometry(0, 0, 300, 200);
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.focusPolicy(), Qt::StrongFocus);

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus is set after activation so the Space click lands on the window itself.
    window.setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(window.presses, 1);
}
