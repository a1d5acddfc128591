#include "platform/QuitSignals.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>
#include <unistd.h>

TEST(QuitSignals, TermAndInterruptEndTheEventLoopLikeAQuit)
{
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(signal);
        QuitSignals quitSignals;
        QSignalSpy requested(&quitSignals, &QuitSignals::quitRequested);
        ASSERT_EQ(std::raise(signal), 0);
        ASSERT_TRUE(requested.wait(5000));
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested.first().first().toInt(), signal);
    }
}

// A shell starts a background program with SIGINT ignored (nohup does the same
// with SIGHUP): a Ctrl+C meant for another program of the process group must
// not end this one.
TEST(QuitSignals, SignalsIgnoredByTheLauncherStayIgnored)
{
    ASSERT_NE(std::signal(SIGINT, SIG_IGN), SIG_ERR);
    ASSERT_NE(std::signal(SIGHUP, SIG_IGN), SIG_ERR);
    LogCapture log;
    {
        QuitSignals quitSignals;
        EXPECT_EQ(quitSignals.keptIgnored(), (QList<int> { SIGINT, SIGHUP }));
        EXPECT_EQ(quitSignals.handled(), (QList<int> { SIGTERM }));
        QSignalSpy requested(&quitSignals, &QuitSignals::quitRequested);
        ASSERT_EQ(std::raise(SIGINT), 0);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(requested.wait(5000));
        // The pair delivers in order: had SIGINT or SIGHUP come through, they would be first.
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested.first().first().toInt(), SIGTERM);
    }
    EXPECT_TRUE(QuitSignals::ignoredAtStart(SIGINT));
    EXPECT_TRUE(QuitSignals::ignoredAtStart(SIGHUP));
    const QString expected = QStringLiteral("Kestova: quitting on SIGTERM from process %1").arg(::getpid());
    const QStringList lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(expected); }))
        << lines.join('\n').toStdString();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}
