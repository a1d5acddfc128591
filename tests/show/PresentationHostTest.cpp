/*
 * Tests PresentationHost, which shows a given view full screen in one frameless customer window on
 * a chosen screen. While it presents, it holds exactly one entry in the KeyMonitor, and the tests
 * read keys.count() to see whether that entry is live. A presentation ends on Escape, on
 * dismiss(), when its window is closed from outside, or when the host is destroyed. Screens come
 * from the offscreen test set and are looked up by name.
 */
#include "show/PresentationHost.h"

#include "CustomerWindowChecks.h"

#include "platform/WindowLevel.h"
#include "support/FocusedField.h"
#include "support/OffscreenScreens.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using ksvtest::screenNamed;

namespace {

// Replaced views and closed windows are freed by deferred deletion. Sending the posted
// DeferredDelete events runs it now, so a QPointer check afterwards sees null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(PresentationHost, PresentsFullScreenOnTheChosenScreen)
{
    KeyMonitor keys;
    PresentationHost presenter(keys);
    QSignalSpy presenting(&presenter, &PresentationHost::isPresentingChanged);
    QScreen *b = screenNamed("B");
    ASSERT_NE(b, nullptr);

    auto *view = new QLabel("design");
    presenter.present(view, b);

    EXPECT_TRUE(presenter.isPresenting());
    // Starting a presentation emits isPresentingChanged exactly once.
    ASSERT_EQ(presenting.count(), 1);
    QWidget *window = presenter.window();
    expectCustomerWindow(window, b, windowlevel::Presentation);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(presenter.rootView(), view);
    EXPECT_TRUE(window->isAncestorOf(view));
    EXPECT_EQ(view->geometry().size(), b->geometry().size());
    // A monitor token is held, and the shared KeyMonitor has exactly one entry.
    EXPECT_TRUE(presenter.keyMonitor().has_value());
    EXPECT_EQ(keys.count(), 1);
}

TEST(PresentationHost, PresentAgainMovesTheOneWindowAndSwapsTheView)
{
    KeyMonitor keys;
    PresentationHost presenter(keys);
    QSignalSpy presenting(&presenter, &PresentationHost::isPresentingChanged);
    QPointer<QWidget> first = new QLabel("first");
    presenter.present(first, screenNamed("B"));
    QWidget *window = presenter.window();
    const auto token = presenter.keyMonitor();

    QPointer<QWidget> second = new QLabel("second");
    QScreen *c = screenNamed("C");
    presenter.present(second, c);
    // The first view is deleted only when deferred deletes run, so they are flushed before
    // checking it.
    flushDeletes();

    // A second present reuses the same window and moves it to C. The token stays the same, there
    // is still one monitor, and no second presenting signal is emitted.
    EXPECT_EQ(presenter.window(), window);
    EXPECT_EQ(window->geometry(), c->geometry());
    EXPECT_EQ(window->screen(), c);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(presenter.rootView(), second.data());
    EXPECT_EQ(presenter.keyMonitor(), token);
    EXPECT_EQ(keys.count(), 1);
    EXPECT_TRUE(presenter.isPresenting());
    EXPECT_EQ(presenting.count(), 1);

    // The owner refreshes the content directly.
    QPointer<QWidget> third = new QLabel("third");
    // Swapping the root view directly also frees the previous view.
    presenter.setRootView(third);
    flushDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(presenter.rootView(), third.data());
}

TEST(PresentationHost, EscapeAnywhereDismissesAndGoesNoFurther)
{
    KeyMonitor keys;
    ksvtest::FocusedField main;
    ASSERT_TRUE(main.ready());
    PresentationHost presenter(keys);
    presenter.present(new QLabel("design"), screenNamed("B"));
    QPointer<QWidget> window = presenter.window();
    // The presentation leaves the keyboard with the main window.
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));

    // Arrow and letter keys pass through to the focused field and leave the presentation running;
    // only Escape is taken.
    main.press(Qt::Key_Right);
    main.press(Qt::Key_K);
    EXPECT_TRUE(presenter.isPresenting());
    EXPECT_EQ(main.field->text(), "k");

    // Escape ends the presentation at once: the window pointer and the token are cleared, and the
    // monitor entry is removed. The window itself is freed later.
    main.press(Qt::Key_Escape);
    EXPECT_FALSE(presenter.isPresenting());
    EXPECT_EQ(presenter.window(), nullptr);
    EXPECT_EQ(presenter.keyMonitor(), std::nullopt);
    EXPECT_EQ(keys.count(), 0);
    flushDeletes();
    EXPECT_TRUE(window.isNull());

    // With nothing presented, Escape and letters go to the field as usual.
    main.press(Qt::Key_J);
    EXPECT_EQ(main.field->text(), "kj");
}

TEST(PresentationHost, DismissIsHarmlessAndAFreshPresentFollows)
{
    KeyMonitor keys;
    PresentationHost presenter(keys);
    QSignalSpy presenting(&presenter, &PresentationHost::isPresentingChanged);
    // Dismissing with nothing presented changes nothing and emits no signal.
    presenter.dismiss();
    EXPECT_FALSE(presenter.isPresenting());
    EXPECT_EQ(presenter.window(), nullptr);
    EXPECT_EQ(presenter.hosting(), nullptr);
    EXPECT_EQ(presenting.count(), 0);

    presenter.present(new QLabel("one"), screenNamed("B"));
    QPointer<QWidget> firstWindow = presenter.window();
    const auto firstToken = presenter.keyMonitor();
    presenter.dismiss();
    flushDeletes();
    EXPECT_TRUE(firstWindow.isNull());

    presenter.present(new QLabel("two"), screenNamed("A"));
    ASSERT_NE(presenter.window(), nullptr);
    EXPECT_EQ(presenter.window()->geometry(), screenNamed("A")->geometry());
    ASSERT_TRUE(presenter.keyMonitor().has_value());
    // The new presentation registers a fresh monitor token. The three signals come from present,
    // dismiss and present again.
    EXPECT_NE(presenter.keyMonitor(), firstToken);
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(presenting.count(), 3);
}

TEST(PresentationHost, NoScreenShowsNothing)
{
    KeyMonitor keys;
    PresentationHost presenter(keys);
    QPointer<QWidget> view = new QLabel("design");
    // With no screen, the given view is destroyed, nothing is shown and no monitor is registered.
    presenter.present(view, nullptr);
    EXPECT_TRUE(view.isNull());
    EXPECT_FALSE(presenter.isPresenting());
    EXPECT_EQ(keys.count(), 0);
}

TEST(PresentationHost, WindowClosedFromOutsideEndsThePresentation)
{
    KeyMonitor keys;
    PresentationHost presenter(keys);
    presenter.present(new QLabel("design"), screenNamed("B"));
    // Closing the window by other means ends the presentation and releases the monitor as Escape
    // does.
    presenter.window()->close();
    EXPECT_FALSE(presenter.isPresenting());
    EXPECT_EQ(keys.count(), 0);
}

TEST(PresentationHost, DestroyedWhilePresentingTakesItsWindowAlong)
{
    KeyMonitor keys;
    QPointer<QWidget> window;
    {
        PresentationHost presenter(keys);
        presenter.present(new QLabel("design"), screenNamed("B"));
        window = presenter.window();
    }
    // Destroying the host frees its window through deferred deletion and unregisters its monitor.
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(keys.count(), 0);
}
