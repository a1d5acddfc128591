/*
 * Checks the standby screen. StandbyHost keeps at most one customer window holding a StandbyView:
 * show places it on a screen, and hide releases it. StandbyView draws a wordmark whose size
 * follows the screen's shorter side. The host tests run on the offscreen screens named B and C.
 * The view tests grab the widget into an image and inspect its pixels.
 */
#include "CustomerWindowChecks.h"

#include "platform/WindowLevel.h"
#include "show/PresentationHost.h"
#include "show/StandbyHost.h"
#include "show/StandbyView.h"
#include "support/OffscreenScreens.h"

#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using ksvtest::screenNamed;

namespace {

const QColor kCoral = QColor::fromRgbF(0.933f, 0.49f, 0.361f);

} // namespace

TEST(StandbyHost, CoversTheScreenAndTakesNoInput)
{
    StandbyHost standby;
    EXPECT_EQ(standby.window(), nullptr);
    QScreen *b = screenNamed("B");
    standby.show(b);

    QWidget *window = standby.window();
    expectCustomerWindow(window, b, windowlevel::Standby);
    ASSERT_NE(window, nullptr);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    // Shown without taking the keyboard (the offscreen platform activates every
    // window it shows, so only the request can be checked here).
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);

    auto *view = window->findChild<StandbyView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->coral(), kCoral);
    EXPECT_EQ(view->size(), b->geometry().size());
}

TEST(StandbyHost, ShowAgainMovesTheOneWindowAndHideReleasesIt)
{
    StandbyHost standby;
    standby.show(screenNamed("B"));
    QPointer<QWidget> window = standby.window();
    QPointer<StandbyView> view = window->findChild<StandbyView *>();

    QScreen *c = screenNamed("C");
    standby.show(c);
    EXPECT_EQ(standby.window(), window.data());
    EXPECT_EQ(window->geometry(), c->geometry());
    EXPECT_EQ(window->findChild<StandbyView *>(), view.data());

    // A null screen keeps the existing window instead of dropping it.
    standby.show(nullptr);
    EXPECT_EQ(standby.window(), window.data());

    // hide clears the host's pointer at once, but the widget itself goes only when deferred
    // deletes are processed, so the QPointer is checked after sendPostedEvents. A second hide with
    // nothing shown still leaves window() null.
    standby.hide();
    EXPECT_EQ(standby.window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    standby.hide();
    EXPECT_EQ(standby.window(), nullptr);
}

TEST(StandbyHost, PresentationStaysAboveTheStandbyScreen)
{
    KeyMonitor keys;
    StandbyHost standby;
    PresentationHost presenter(keys);
    QScreen *b = screenNamed("B");
    presenter.present(new QLabel("design"), b);
    standby.show(b);
    // The expected raise order lists the standby window before the presentation window, which the
    // test reads as the presentation staying above, even though the standby was shown second.
    EXPECT_EQ(windowlevel::raiseOrder(*standby.window()), (QList<QWidget *> { standby.window(), presenter.window() }));
}

TEST(StandbyView, WordmarkFollowsTheShorterSide)
{
    struct Row
    {
        QSizeF size;
        qreal fontSize;
        qreal margin;
    };
    // Font size is 0.032 and margin 0.05 of the shorter side. So 1080 gives 34.56 and 54, 600
    // gives 19.2 and 30, and an empty size gives zero for both.
    const Row rows[] = {
        { { 1920, 1080 }, 34.56, 54 },
        { { 1080, 1920 }, 34.56, 54 }, // portrait: the width is the shorter side
        { { 800, 600 }, 19.2, 30 },
        { { 0, 0 }, 0, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("%1×%2").arg(row.size.width()).arg(row.size.height()).toStdString());
        const StandbyView::Layout layout = StandbyView::layoutFor(row.size);
        EXPECT_DOUBLE_EQ(layout.fontSize, row.fontSize);
        EXPECT_DOUBLE_EQ(layout.margin, row.margin);
    }
}

TEST(StandbyView, DrawsTheWordmarkInTheBottomRightCorner)
{
    StandbyView view(kCoral);
    view.resize(1920, 1080);
    const QRectF mark = view.wordmarkRect();
    // The wordmark's right and bottom edges sit one 54 px margin in from the corner of the
    // 1920x1080 view, matching the first layout row.
    EXPECT_NEAR(mark.right(), 1920 - 54, 0.01);
    EXPECT_NEAR(mark.bottom(), 1080 - 54, 0.01);
    EXPECT_GT(mark.width(), 100);
    EXPECT_LT(mark.width(), 300);

    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1900, 1070), QColor(Qt::black));
    // Inside the wordmark there are near-white letters (white at 0.85 over black) and the coral dot.
    int whitish = 0;
    int coral = 0;
    const QRect box = mark.toAlignedRect();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor px = image.pixelColor(x, y);
            // White at 0.85 over black is about 217 in each channel, so the 210 to 220 grey band
            // counts the letters' pixels. The coral test looks for strong red, red well above
            // blue, and green above blue.
            if (px.red() >= 210 && px.red() <= 220 && px.green() == px.red() && px.blue() == px.red())
                ++whitish;
            if (px.red() > 150 && px.red() - px.blue() > 60 && px.green() > px.blue())
                ++coral;
        }
    }
    EXPECT_GT(whitish, 200);
    EXPECT_GT(coral, 15);
    // Nothing is drawn outside it.
    for (const QPoint p :
        { QPoint(960, 540), QPoint(box.left() - 5, box.center().y()), QPoint(box.center().x(), box.top() - 5) }) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString());
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::black));
    }
}
