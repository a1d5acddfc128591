#include "platform/QuitDeadline.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(QuitDeadline, EveryWaitAtTheEndStopsAtTheOneDeadline)
{
    quitdeadline::clearForTests();
    // None set: a wait takes its own span.
    EXPECT_FALSE(quitdeadline::isSet());
    EXPECT_EQ(quitdeadline::bounded(2000ms), 2000ms);

    const auto now = quitdeadline::Clock::now();
    quitdeadline::set(now + 60s);
    EXPECT_TRUE(quitdeadline::isSet());
    EXPECT_EQ(quitdeadline::bounded(2000ms), 2000ms); // shorter than what is left
    EXPECT_GT(quitdeadline::bounded(100s), 50s);
    EXPECT_LE(quitdeadline::bounded(100s), 60s);

    // An earlier moment wins; a later one never moves it back.
    quitdeadline::set(now);
    quitdeadline::set(now + 60s);
    EXPECT_EQ(quitdeadline::bounded(2000ms), 0ms);
    EXPECT_EQ(quitdeadline::bounded(0ms), 0ms);
    quitdeadline::clearForTests();
}
