#include "platform/QuitSignals.h"

#include "platform/QuitDeadline.h"
#include "support/LogCapture.h"
#include "support/ProgramRun.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A window that will not close, as the main window will not while its last
// saves are under way.
class RefusingWindow : public QWindow
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

// One signal ends the application's own event loop, with a window up that
// refuses to close: a signal's quit asks no window first.
TEST(QuitSignals, TermAndInterruptEndTheEventLoopLikeAQuit)
{
    RefusingWindow window;
    window.show();
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(signal);
        QuitSignals quitSignals;
        QSignalSpy requested(&quitSignals, &QuitSignals::quitRequested);
        const ProgramRun run = runUntilTheProgramEnds([signal] { ASSERT_EQ(std::raise(signal), 0); });
        EXPECT_TRUE(run.endedByProgram) << "the signal did not end the event loop";
        EXPECT_EQ(run.exitCode, 0);
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested.first().first().toInt(), signal);
        EXPECT_TRUE(window.isVisible());
    }
    quitdeadline::clearForTests();
}

// A signal read late by a main thread busy with a click: the program's end
// counts its time from the signal, not from when the loop came round to it.
TEST(QuitSignals, TheEndCountsFromTheSignalNotFromWhenItWasRead)
{
    QuitSignals quitSignals;
    quitdeadline::Clock::time_point sent;
    quitdeadline::Clock::time_point read;
    const ProgramRun run = runUntilTheProgramEnds([&] {
        sent = quitdeadline::Clock::now();
        ASSERT_EQ(std::raise(SIGTERM), 0);
        // Busy, as with a click's work: the loop reads the signal after this.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        read = quitdeadline::Clock::now();
    });
    EXPECT_TRUE(run.endedByProgram);
    const auto asked = quitdeadline::askedAt();
    quitdeadline::clearForTests();
    EXPECT_GE(asked, sent);
    EXPECT_LT(asked, read);
}

// Going, it puts back what each signal did before.
TEST(QuitSignals, PutsBackTheActionsItReplaced)
{
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &before), 0);
    struct sigaction mine = {};
    mine.sa_handler = [](int) {};
    sigemptyset(&mine.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &mine, nullptr), 0);
    {
        QuitSignals quitSignals;
        ASSERT_TRUE(quitSignals.handled().contains(SIGHUP));
    }
    struct sigaction after = {};
    const int read = ::sigaction(SIGHUP, nullptr, &after);
    ASSERT_EQ(::sigaction(SIGHUP, &before, nullptr), 0);
    ASSERT_EQ(read, 0);
    EXPECT_EQ(after.sa_handler, mine.sa_handler);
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
        const ProgramRun run = runUntilTheProgramEnds([] {
            ASSERT_EQ(std::raise(SIGINT), 0);
            ASSERT_EQ(std::raise(SIGHUP), 0);
            ASSERT_EQ(std::raise(SIGTERM), 0);
        });
        ASSERT_TRUE(run.endedByProgram);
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
    quitdeadline::clearForTests();
}
