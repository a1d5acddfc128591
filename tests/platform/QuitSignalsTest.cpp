#include "QuitSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <csignal>

TEST(QuitSignals, TermAndInterruptEndTheEventLoopLikeAQuit)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QuitSignals quitSignals;
        QSignalSpy requested(&quitSignals, &QuitSignals::quitRequested);
        ASSERT_EQ(std::raise(signal), 0);
        ASSERT_TRUE(requested.wait(5000));
        EXPECT_EQ(requested.count(), 1);
    }
}
