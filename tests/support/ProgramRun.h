#pragma once

// Runs the application's own event loop, QCoreApplication::exec() as the
// program's main runs it, until the program ends it: for tests that go
// through the program's real end. Ending the loop with
// QCoreApplication::exit() marks the thread's loops as ended for good (every
// later QEventLoop, a QSignalSpy's wait among them, returns at once), and
// only exec() puts that back as it starts and as it ends; so a test ends the
// loop only inside this run. `steps` run at the loop's first pass, inside it,
// as a person's clicks would; they may wait with QTRY_* or QTest::qWaitFor.
// Should the program never end the loop, a watchdog ends it once `bound` has
// passed, and the run says so, so the test fails instead of hanging.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>

#include <gtest/gtest.h>

struct ProgramRun
{
    bool endedByProgram = false; // false: the watchdog had to end the loop
    int exitCode = 0;
    std::chrono::milliseconds took {};
};

inline ProgramRun runUntilTheProgramEnds(
    const std::function<void()> &steps = {}, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    bool watchdogEnded = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&watchdogEnded] {
        watchdogEnded = true;
        QCoreApplication::exit(-1);
    });
    QTimer first;
    first.setSingleShot(true);
    QObject::connect(&first, &QTimer::timeout, [&steps] {
        // Nothing may leave through Qt's event loop.
        try {
            if (steps)
                steps();
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    });
    QElapsedTimer clock;
    clock.start();
    watchdog.start(bound);
    first.start(0);
    const int code = QCoreApplication::exec();
    return { !watchdogEnded, code, std::chrono::milliseconds(clock.elapsed()) };
}
