/*
 * Checks the screen list wrapper against the offscreen screens A, B and C, placed side by side as
 * laid out below. First it checks the pure rule that picks a presentation screen from a list of
 * numbers and an optional choice. Then it checks the numbers screens get: each screen keeps its
 * number while plugged in, and numbers are never handed out twice. The tests that replace the
 * screens first make a ksvtest::ScreensKept and keep it for their whole body.
 */
#include "platform/Screens.h"

#include "support/OffscreenScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each screen starts where the last ends. B starts at x 1920, where A ends. C starts at 4480 =
// 1920 + 2560, where B ends. C is taller than wide.
const QRect kA(0, 0, 1920, 1080);
const QRect kB(1920, 0, 2560, 1440);
const QRect kC(4480, 0, 1080, 1920);

// Names in list order, so a list of screens compares as a QStringList and a failure prints
// readable names.
QStringList names(const QList<QScreen *> &screens)
{
    QStringList result;
    for (const QScreen *s : screens)
        result.append(s->name());
    return result;
}

} // namespace

// The rows give the rule. No screens gives no index, and one screen gives 0 whatever the choice.
// With more screens, a chosen number gives the index of its first match, and no choice or a
// missing number gives index 1. Example: ids {4, 5} with 9 chosen has no match, so the result is
// 1.
TEST(PresentationScreenIndex, FollowsTheRuleTable)
{
    struct Row
    {
        const char *what;
        std::vector<quint32> ids;
        std::optional<quint32> selected;
        std::optional<qsizetype> expected;
    };
    const Row rows[] = {
        { "no screen", {}, std::nullopt, std::nullopt },
        { "no screen, a choice", {}, 7u, std::nullopt },
        { "one screen", { 4 }, std::nullopt, 0 },
        { "one screen, another choice", { 4 }, 9u, 0 },
        { "two screens", { 4, 5 }, std::nullopt, 1 },
        { "three screens", { 4, 5, 6 }, std::nullopt, 1 },
        { "chosen first", { 4, 5, 6 }, 4u, 0 },
        { "chosen third", { 4, 5, 6 }, 6u, 2 },
        { "chosen gone, two screens", { 4, 5 }, 9u, 1 },
        { "duplicate numbers: first match", { 3, 3 }, 3u, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The trace names the row on failure, since all rows share one assertion.
        EXPECT_EQ(screens::presentationScreenIndex(row.ids, row.selected), row.expected);
    }
}

// Numbers start at 1 in platform order, so A, B and C get 1, 2 and 3. Number 4 matches nothing,
// and a null screen has no number.
TEST(Screens, NumbersTheConfiguredScreensInPlatformOrder)
{
    Screens screens;
    ASSERT_EQ(names(screens.screens()), (QStringList { "A", "B", "C" }));
    EXPECT_EQ(screens.ids(), (std::vector<quint32> { 1, 2, 3 }));
    EXPECT_EQ(screens.mainScreen(), screens.screens().first());
    EXPECT_EQ(screens.mainScreen()->geometry(), kA);
    EXPECT_EQ(screens.screenWithId(3)->geometry(), kC);
    EXPECT_EQ(screens.screenWithId(4), nullptr);
    EXPECT_EQ(screens.idOf(nullptr), std::nullopt);

    // The table's rule applied to real screens. No choice, or the absent 42, falls to index 1,
    // which is B.
    EXPECT_EQ(screens.presentationScreen(std::nullopt)->name(), "B");
    EXPECT_EQ(screens.presentationScreen(3u)->name(), "C");
    EXPECT_EQ(screens.presentationScreen(1u)->name(), "A");
    EXPECT_EQ(screens.presentationScreen(42u)->name(), "B");
}

TEST(Screens, KeepsNumbersWhileScreensComeAndGo)
{
    const ksvtest::ScreensKept kept;
    Screens screens;
    QSignalSpy changed(&screens, &Screens::changed);
    QScreen *c = screens.screenWithId(3);
    ASSERT_NE(c, nullptr);

    // B unplugged: A and C keep their numbers.
    ASSERT_TRUE(ksvtest::setOffscreenScreens({ ksvtest::offscreenScreen("A", kA), ksvtest::offscreenScreen("C", kC) }));
    // Only at least one change is required, not an exact count.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(names(screens.screens()), (QStringList { "A", "C" }));
    EXPECT_EQ(screens.ids(), (std::vector<quint32> { 1, 3 }));
    // The very same QScreen is still number 3, so a number follows the screen object, not its
    // place in the list.
    EXPECT_EQ(screens.screenWithId(3), c);
    EXPECT_EQ(screens.screenWithId(2), nullptr);
    // The chosen display is gone: the second screen of the list takes over.
    EXPECT_EQ(screens.presentationScreen(2u), c);

    // B plugged in again is a new screen with a new number; D gets the next.
    changed.clear();
    ASSERT_TRUE(ksvtest::setOffscreenScreens({ ksvtest::offscreenScreen("A", kA), ksvtest::offscreenScreen("B", kB),
        ksvtest::offscreenScreen("C", kC), ksvtest::offscreenScreen("D", QRect(5560, 0, 800, 600)) }));
    // Two screens are added here, so at least two changes are expected.
    EXPECT_GE(changed.count(), 2);
    const auto ids = screens.ids();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(screens.idOf(screens.screens().at(0)), 1u);
    EXPECT_EQ(screens.idOf(c), 3u);
    QScreen *b = nullptr;
    QScreen *d = nullptr;
    for (QScreen *s : screens.screens()) {
        if (s->name() == "B")
            b = s;
        if (s->name() == "D")
            d = s;
    }
    ASSERT_TRUE(b && d);
    // The fresh numbers are above 3 and differ from each other, so B's old 2 is not given back.
    // Which of B or D gets 4 is left open.
    EXPECT_GT(*screens.idOf(b), 3u);
    EXPECT_GT(*screens.idOf(d), 3u);
    EXPECT_NE(*screens.idOf(b), *screens.idOf(d));

    // Down to no screen at all, then one.
    ASSERT_TRUE(ksvtest::setOffscreenScreens({}));
    // With no screen at all the presentation pick is null, not a dangling screen.
    EXPECT_TRUE(screens.screens().isEmpty());
    EXPECT_EQ(screens.presentationScreen(std::nullopt), nullptr);
    ASSERT_TRUE(ksvtest::setOffscreenScreens({ ksvtest::offscreenScreen("A", kA) }));
    ASSERT_EQ(screens.screens().size(), 1);
    // One screen again, and it is both the main and the presentation screen.
    EXPECT_EQ(screens.presentationScreen(std::nullopt), screens.screens().first());
    EXPECT_EQ(screens.mainScreen(), screens.screens().first());
}

// B shrinks in place, keeping the same QScreen and number 2. A change is still reported.
TEST(Screens, TellsAGeometryChangeAndKeepsTheNumber)
{
    const ksvtest::ScreensKept kept;
    Screens screens;
    QSignalSpy changed(&screens, &Screens::changed);
    QScreen *b = screens.screenWithId(2);
    ASSERT_NE(b, nullptr);
    const QRect smaller(1920, 0, 1280, 720);

    ASSERT_TRUE(ksvtest::setOffscreenScreens(
        { ksvtest::offscreenScreen("A", kA), ksvtest::offscreenScreen("B", smaller), ksvtest::offscreenScreen("C", kC) }));
    // Polls, because the new geometry may reach the QScreen after the call returns.
    QTRY_COMPARE(b->geometry(), smaller);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(screens.idOf(b), 2u);
}
