// Overlays fading in and out, and a fade taken over by the opposite one.
#include "platform/OverlayFade.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(OverlayFade, FadingOutHidesThenReportsAndFadingInAgainKeepsItShown)
{
    QWidget window;
    window.resize(300, 200);
    auto *overlay = new QWidget(&window);
    window.show();

    overlayfade::fadeIn(*overlay);
    ASSERT_TRUE(overlay->graphicsEffect());
    QTRY_VERIFY(!overlay->graphicsEffect()); // dropped once opaque

    int done = 0;
    // fadeOut keeps the overlay shown while it fades, then hides it, drops the opacity effect and
    // calls the callback once.
    overlayfade::fadeOut(*overlay, [&done] { ++done; });
    EXPECT_TRUE(overlay->isVisible()) << "visible while it fades";
    QTRY_COMPARE(done, 1);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->graphicsEffect());

    overlay->show();
    overlayfade::fadeOut(*overlay, [&done] { ++done; });
    // A fade in started during a fade out takes it over: the overlay stays shown and the fade
    // out's callback never runs, so done stays 1.
    overlayfade::fadeIn(*overlay);
    QTRY_VERIFY(!overlay->graphicsEffect());
    EXPECT_TRUE(overlay->isVisible()) << "the fade in took over";
    EXPECT_EQ(done, 1);
}

} // namespace
