/*
 * Exercises the choose-section windows on offscreen screens named A, B and C. CompareWindowHost
 * and ReviewerWindowHost put an interactive window on the operator's screen and a mirror on
 * another screen that takes no input. ChooseWindows picks those screens and opens the hosts from
 * ChooseView double-clicks, and it closes them when the view is hidden or deleted. The remaining
 * tests drive CompareView and ReviewerView with keys and clicks and check the store and session
 * after each one.
 */
#include "choose/ChooseWindows.h"

#include "ChooseWindowsFixture.h"

#include "app/GrabSupport.h"
#include "choose/ChooseMonitors.h"
#include "choose/ChooseView.h"
#include "choose/CompareSession.h"
#include "choose/CompareView.h"
#include "choose/CompareWindowHost.h"
#include "choose/QuickTagPanel.h"
#include "choose/ReviewerSession.h"
#include "choose/ReviewerView.h"
#include "choose/ReviewerWindowHost.h"
#include "platform/KeyMonitor.h"
#include "platform/Screens.h"
#include "platform/WindowLevel.h"
#include "show/CustomerWindowChecks.h"
#include "show/StandbyHost.h"
#include "store/ContentStore.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/OffscreenScreens.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using ksvtest::screenNamed;

namespace {

// Every test here needs at least screens A and B, and SetUp stops the test early when either is
// missing.
struct ChooseWindowsTest : ChooseWindowsFixture
{
    QScreen *a = nullptr;
    QScreen *b = nullptr;

    void SetUp() override
    {
        // The base SetUp runs first so the store and items exist before any window is built.
        ChooseWindowsFixture::SetUp();
        a = screenNamed(QStringLiteral("A"));
        b = screenNamed(QStringLiteral("B"));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
};

// A mirror must neither take input nor take focus, so every window flag, attribute and the focus
// policy are checked together.
void expectMirror(const QWidget *window)
{
    ASSERT_NE(window, nullptr);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);
}

TEST_F(ChooseWindowsTest, CompareWindowsCoverTheirScreensAboveStandby)
{
    // The standby window is shown on screen B first, so the compare mirror on B has to end up
    // above it.
    StandbyHost standby;
    standby.show(b);
    CompareSession session;
    session.setIds({ id(0), id(1), id(2) });
    CompareWindowHost compare { cache };
    compare.show(session, *store, *a, b);

    expectCustomerWindow(compare.window(), a, windowlevel::Presentation);
    expectCustomerWindow(compare.mirror(), b, windowlevel::Presentation);
    // Unlike the mirror, the operator's window must accept input.
    EXPECT_FALSE(compare.window()->windowFlags().testFlag(Qt::WindowTransparentForInput));
    expectMirror(compare.mirror());
    EXPECT_GT(windowlevel::of(*compare.mirror()), windowlevel::of(*standby.window()));
    // Bringing the standby window front raises the mirror over it again.
    const QList<QWidget *> order = windowlevel::raiseOrder(*standby.window());
    EXPECT_GT(order.indexOf(compare.mirror()), order.indexOf(standby.window()));

    auto *view = compare.window()->findChild<CompareView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isInteractive());
    EXPECT_FALSE(compare.mirror()->findChild<CompareView *>()->isInteractive());
    // The interactive grid fills the whole operator screen.
    EXPECT_EQ(view->size(), a->geometry().size());
}

TEST_F(ChooseWindowsTest, ShowAgainOnlyAddsAMissingMirror)
{
    CompareSession session;
    session.setIds({ id(0), id(1) });
    CompareWindowHost compare { cache };
    // With no mirror screen, only the operator window is made.
    compare.show(session, *store, *a, nullptr);
    QWidget *window = compare.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(compare.mirror(), nullptr);
    // A mirror screen that is the operator's screen makes no mirror.
    compare.show(session, *store, *a, a);
    EXPECT_EQ(compare.mirror(), nullptr);

    // Adding screen B later creates the mirror but keeps the existing operator window.
    compare.show(session, *store, *a, b);
    EXPECT_EQ(compare.window(), window);
    QWidget *mirror = compare.mirror();
    ASSERT_NE(mirror, nullptr);
    // A repeat call with the same screens creates nothing new.
    compare.show(session, *store, *a, b);
    EXPECT_EQ(compare.window(), window);
    EXPECT_EQ(compare.mirror(), mirror);

    // close clears both pointers at once.
    compare.close();
    EXPECT_EQ(compare.window(), nullptr);
    EXPECT_EQ(compare.mirror(), nullptr);
}

TEST_F(ChooseWindowsTest, ReviewerOpensOnlyForPhotosAndEscapeClosesBoth)
{
    ReviewerWindowHost reviewer { cache };
    // An empty session with a null id does not open the reviewer.
    reviewer.open(new ReviewerSession({}, QUuid()), *store, *a, b);
    EXPECT_FALSE(reviewer.isOpen());
    EXPECT_EQ(reviewer.window(), nullptr);

    reviewer.open(new ReviewerSession(items, id(1)), *store, *a, b);
    ASSERT_TRUE(reviewer.isOpen());
    // QPointer turns null when its window is destroyed, which the end of the test waits for.
    QPointer<QWidget> window = reviewer.window();
    QPointer<QWidget> mirror = reviewer.mirror();
    expectCustomerWindow(window, a, windowlevel::Presentation);
    expectCustomerWindow(mirror, b, windowlevel::Presentation);
    expectMirror(mirror);

    // An empty session leaves the open reviewer as it is.
    reviewer.open(new ReviewerSession({}, QUuid()), *store, *a, b);
    EXPECT_EQ(reviewer.window(), window.data());

    auto *view = window->findChild<ReviewerView *>();
    ASSERT_NE(view, nullptr);
    // Escape on the operator's view closes the reviewer and both windows; QTRY waits because the
    // windows may be destroyed after the key event returns.
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!reviewer.isOpen());
    QTRY_VERIFY(window.isNull());
    QTRY_VERIFY(mirror.isNull());
}

TEST_F(ChooseWindowsTest, ScreensForTheWindows)
{
    QScreen *c = screenNamed(QStringLiteral("C"));
    const QList<QScreen *> all { a, b, c };
    // operatorScreen returns the given screen when there is one, otherwise the first screen, and
    // null when no screens exist.
    EXPECT_EQ(ChooseWindows::operatorScreen(b, all), b);
    EXPECT_EQ(ChooseWindows::operatorScreen(nullptr, all), a);
    EXPECT_EQ(ChooseWindows::operatorScreen(nullptr, {}), nullptr);
    // A mirror screen that differs from the operator's screen is kept as given.
    EXPECT_EQ(ChooseWindows::mirrorScreen(c, a, all), c);
    // The customer display is the main screen: the first other screen.
    EXPECT_EQ(ChooseWindows::mirrorScreen(a, a, all), b);
    EXPECT_EQ(ChooseWindows::mirrorScreen(nullptr, a, all), b);
    // With only the operator's screen available, there is no mirror.
    EXPECT_EQ(ChooseWindows::mirrorScreen(nullptr, a, { a }), nullptr);
    // With no operator screen, the mirror falls back to the first screen.
    EXPECT_EQ(ChooseWindows::mirrorScreen(nullptr, nullptr, all), a);
}

TEST_F(ChooseWindowsTest, DoubleClickOpensAndEscapeEndsTheComparison)
{
    KeyMonitor keys;
    ChooseMonitors monitors { keys };
    FakeDialogs dialogs;
    ChooseView view(*store, monitors, cache, dialogs);
    // The Screens object is parented to the view.
    auto *windows = new ChooseWindows(view, *store, cache, *new Screens(&view));
    view.resize(800, 600);
    view.show();

    // One photo: the reviewer over the visible photos, at that photo.
    view.doubleClick(id(3));
    ReviewerWindowHost &reviewer = windows->reviewerWindow();
    ASSERT_TRUE(reviewer.isOpen());
    EXPECT_EQ(reviewer.session()->items().size(), items.size());
    EXPECT_EQ(reviewer.session()->index(), 3);
    reviewer.close();

    // Once the compare set has photos, a double-click opens the compare window instead.
    view.compare().setIds({ id(0), id(1), id(2) });
    view.doubleClick(id(1));
    CompareWindowHost &compare = windows->compareWindow();
    QPointer<QWidget> window = compare.window();
    ASSERT_NE(window, nullptr);
    // Opening the comparison leaves its ids unchanged.
    EXPECT_EQ(view.compare().ids().size(), 3);
    auto *grid = window->findChild<CompareView *>();
    QTest::keyClick(grid, Qt::Key_Escape);
    // Escape in the grid empties the compare set, and the host forgets the window at once, while
    // the widget itself is destroyed later.
    EXPECT_TRUE(view.compare().ids().isEmpty());
    EXPECT_EQ(compare.window(), nullptr);
    QTRY_VERIFY(window.isNull());
}

TEST_F(ChooseWindowsTest, ChooseSectionHiddenClosesTheWindows)
{
    KeyMonitor keys;
    ChooseMonitors monitors { keys };
    FakeDialogs dialogs;
    ChooseView view(*store, monitors, cache, dialogs);
    auto *windows = new ChooseWindows(view, *store, cache, *new Screens(&view));
    view.show();
    view.compare().setIds({ id(0), id(1) });
    windows->openCompare();
    windows->openReviewer(id(0));
    ASSERT_NE(windows->compareWindow().window(), nullptr);
    ASSERT_TRUE(windows->reviewerWindow().isOpen());
    // Hiding the section closes both windows straight away, with no wait.
    view.hide();
    EXPECT_EQ(windows->compareWindow().window(), nullptr);
    EXPECT_FALSE(windows->reviewerWindow().isOpen());
}

TEST_F(ChooseWindowsTest, LeavingTheSectionTakesTheWindowsWithIt)
{
    KeyMonitor keys;
    ChooseMonitors monitors { keys };
    FakeDialogs dialogs;
    // The view is on the heap so the test can delete it partway through.
    auto *view = new ChooseView(*store, monitors, cache, dialogs);
    auto *windows = new ChooseWindows(*view, *store, cache, *new Screens(view));
    view->show();
    view->compare().setIds({ id(0), id(1) });
    windows->openCompare();
    windows->openReviewer(id(0));
    QPointer<QWidget> compare = windows->compareWindow().window();
    QPointer<QWidget> reviewer = windows->reviewerWindow().window();
    ASSERT_FALSE(compare.isNull());
    ASSERT_FALSE(reviewer.isNull());
    delete view;
    // Immediately after the delete, each window is either gone or hidden; later it must be
    // destroyed.
    EXPECT_TRUE(compare.isNull() || !compare->isVisible());
    EXPECT_TRUE(reviewer.isNull() || !reviewer->isVisible());
    QTRY_VERIFY(compare.isNull());
    QTRY_VERIFY(reviewer.isNull());
}

TEST_F(ChooseWindowsTest, CompareGridPicksDecidesAndTags)
{
    CompareSession session;
    session.setIds({ id(0), id(1), id(3) });
    // Interactive grid: three photos, two landscape and one portrait, fit best in three columns at
    // 1920 by 1080.
    CompareView view(*store, cache, session, true);
    view.resize(1920, 1080);
    view.show();
    EXPECT_EQ(view.columnCount(), 3);
    const QList<QRectF> areas = view.imageAreas();
    ASSERT_EQ(areas.size(), 3);
    // A click in the centre of the second image area picks photo 1.
    QTest::mouseClick(&view, Qt::LeftButton, {}, areas[1].center().toPoint());
    EXPECT_EQ(session.selectedID(), id(1));

    // Already maybe: stays and stays picked.
    QTest::keyClick(&view, Qt::Key_2);
    EXPECT_EQ(session.ids().size(), 3);
    // Shift-F is typed as "F" and still toggles the favourite, so photo 1, the fixture's
    // favourite, loses it.
    QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_F, QStringLiteral("F"), Qt::ShiftModifier);
    EXPECT_FALSE(item(1).isFavorite);
    // The heart shrinks away.
    QTRY_COMPARE(view.heartLevel(item(1)), 0.0);
    // Key 1 moves photo 1 to yes, a new bucket, so it leaves the comparison, the pick is cleared
    // and the grid drops to two columns.
    QTest::keyClick(&view, Qt::Key_1);
    EXPECT_EQ(item(1).decision, Decision::yes);
    EXPECT_EQ(session.ids(), (QList<QUuid> { id(0), id(3) }));
    EXPECT_FALSE(session.selectedID().has_value());
    EXPECT_EQ(view.columnCount(), 2);
    // The photos left move into their new room.
    view.repaint();
    QTRY_COMPARE(view.drawnArea(id(3)), view.imageAreas()[1]);

    // No pick: the quick tag goes to every compared photo, the name matched
    // without regard to case.
    QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_Q, QStringLiteral("Q"), Qt::ShiftModifier);
    EXPECT_EQ(view.quickTagPanel(), nullptr);
    QTest::keyClick(&view, Qt::Key_Q);
    ASSERT_NE(view.quickTagPanel(), nullptr);
    const QList<QLabel *> lines = view.quickTagPanel()->findChildren<QLabel *>();
    // With no pick, the panel counts both remaining compared photos.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](QLabel *l) { return l->text() == u"2 photos"; }));
    // Escape in the panel's field closes only the panel and leaves the comparison as it was.
    QTest::keyClick(view.quickTagPanel()->field(), Qt::Key_Escape);
    EXPECT_EQ(view.quickTagPanel(), nullptr);
    EXPECT_EQ(session.ids().size(), 2);
    view.openQuickTag();
    QTest::keyClicks(view.quickTagPanel()->field(), QStringLiteral("print"));
    QTest::keyClick(view.quickTagPanel()->field(), Qt::Key_Return);
    // The tag count stays at one because the typed name matched "Print" instead of making a new
    // tag.
    EXPECT_EQ(store->allTags().size(), 1u);
    EXPECT_TRUE(hasTag(0));
    EXPECT_TRUE(hasTag(3));
}

TEST_F(ChooseWindowsTest, ReviewerKeysActOnThePhotoShown)
{
    ReviewerSession session(items, id(3));
    int closed = 0;
    // The callback counts how often the view asks to close.
    ReviewerView view(*store, cache, session, true, [&closed] { ++closed; });
    view.resize(1280, 800);
    view.show();
    // Photo 3 is not the last one, so forward is enabled.
    EXPECT_TRUE(child<QPushButton>(&view, "forwardButton")->isEnabled());
    // P is the Print tag's key: the first press adds the tag to the shown photo and the second
    // removes it.
    QTest::keyClick(&view, Qt::Key_P);
    EXPECT_TRUE(hasTag(3));
    QTest::keyClick(&view, Qt::Key_P);
    EXPECT_FALSE(hasTag(3));
    // Deciding moves on to the next photo, from index 3 to 4.
    QTest::keyClick(&view, Qt::Key_2);
    EXPECT_EQ(item(3).decision, Decision::maybe);
    EXPECT_EQ(session.index(), 4);
    // Deciding the last photo closes the reviewer.
    QTest::keyClick(&view, Qt::Key_3);
    EXPECT_EQ(item(4).decision, Decision::no);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(session.index(), 4);

    // Ctrl-A marks every photo, and the quick tag then targets all the marked photos; Ctrl-D
    // clears the marks.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(session.markedIDs().size(), qsizetype(items.size()));
    EXPECT_EQ(view.quickTagTargetCount(), qsizetype(items.size()));
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(session.markedIDs().isEmpty());
    // A click on the photo marks only the photo shown, which is photo 4.
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.photoRect().center().toPoint());
    EXPECT_EQ(session.markedIDs(), QSet<QUuid> { id(4) });

    // Steps back to the first photo; one more Left stays at index 0, and back becomes disabled.
    while (session.index() > 0)
        QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(session.index(), 0);
    EXPECT_FALSE(child<QPushButton>(&view, "backButton")->isEnabled());
}

TEST_F(ChooseWindowsTest, ReviewerKeyLegendReadsOnALightPhoto)
{
    QImage white(600, 400, QImage::Format_RGB32);
    white.fill(Qt::white);
    // The white photo is saved before the view is built, so the view draws white.
    ASSERT_TRUE(white.save(items[0].displayPath, "JPG"));
    ReviewerSession session(items, id(0));
    ReviewerView view(*store, cache, session, true, [] {});
    view.resize(1280, 800);
    view.show();
    // Flushes pending layout requests so the legend's geometry is final before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *legend = child<QWidget>(&view, "reviewerLegend");
    const QRect area(legend->mapTo(&view, QPoint(0, 0)), legend->size());
    // Precondition: the sampled legend point must lie on the photo, or the dark-backing check
    // would measure the background.
    ASSERT_TRUE(view.photoRect().contains(QPointF(area.left() + 4, area.center().y())));
    const QImage drawn = view.grab().toImage();
    keepGrab(view.grab(), QStringLiteral("reviewer-light-photo"));
    // The white captions lie on a dark backing, not on the white photo.
    EXPECT_LT(drawn.pixelColor(area.left() + 4, area.center().y()).lightness(), 140);
    EXPECT_LT(drawn.pixelColor(area.center().x(), area.bottom() - 3).lightness(), 140);
}

// The top bar is built anew from inside the click of a chip's remove button.
TEST_F(ChooseWindowsTest, ReviewerTagChipTakesItsTagOff)
{
    // Photo 2 carries the Print tag, so a chip is shown for it.
    ReviewerSession session(items, id(2));
    ReviewerView view(*store, cache, session, true, [] {});
    view.resize(1280, 800);
    view.show();
    auto *chip = view.findChild<QWidget *>(QStringLiteral("reviewerTagChip"));
    ASSERT_TRUE(chip);
    // realClick presses the chip's own remove button; afterwards the tag is gone and the rebuilt
    // bar has no chip.
    ASSERT_TRUE(realClick(chip->findChild<QToolButton *>()));
    EXPECT_FALSE(hasTag(2));
    EXPECT_FALSE(view.findChild<QWidget *>(QStringLiteral("reviewerTagChip")));
}

TEST_F(ChooseWindowsTest, ReviewerHeartAndQuickTagOnBothCopies)
{
    ReviewerSession session(items, id(0));
    ReviewerView view(*store, cache, session, true, [] {});
    // Both views share one session; the mirror is built non-interactive.
    ReviewerView mirror(*store, cache, session, false, [] {});
    view.resize(800, 600);
    view.show();
    EXPECT_EQ(view.heartLevel(), 0.0);
    // Photo 0 starts without the favourite, so F turns it on.
    QTest::keyClick(&view, Qt::Key_F);
    EXPECT_TRUE(item(0).isFavorite);
    // The heart grows in on both screens; keys typed on the mirror do nothing.
    QTRY_COMPARE(view.heartLevel(), 1.0);
    QTRY_COMPARE(mirror.heartLevel(), 1.0);
    // keyPress returns false for the mirror, meaning the key was not handled, and the favourite
    // stays on.
    EXPECT_FALSE(mirror.keyPress({ Qt::Key_F, QStringLiteral("f"), {} }));
    EXPECT_TRUE(item(0).isFavorite);

    // Marks photos 3, 4 and 0, so the quick tag targets three photos.
    session.toggleMark(id(3));
    session.toggleMark(id(4));
    session.toggleMark(id(0));
    QTest::keyClick(&view, Qt::Key_Q);
    ASSERT_NE(view.quickTagPanel(), nullptr);
    EXPECT_EQ(view.quickTagTargetCount(), 3);
    // Keys go to the panel's field while it is shown.
    QTest::keyClicks(view.quickTagPanel()->field(), QStringLiteral("PRINT"));
    // Typed letters go into the field instead of moving through the photos, so the index is still
    // 0.
    EXPECT_EQ(session.index(), 0);
    QTest::keyClick(view.quickTagPanel()->field(), Qt::Key_Return);
    EXPECT_EQ(view.quickTagPanel(), nullptr);
    EXPECT_EQ(store->allTags().size(), 1u);
    // The matched tag goes to the three marked photos only, and the marks remain afterwards.
    EXPECT_TRUE(hasTag(0) && hasTag(3) && hasTag(4));
    EXPECT_FALSE(hasTag(1));
    EXPECT_EQ(session.markedIDs().size(), 3);
}

} // namespace
