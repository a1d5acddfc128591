#include "platform/DetachableWorkers.h"

#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Reply = DetachableWorkers::Reply;

// Owns its workers as the program's owners do: the answers come to it, and
// the workers go with it.
class Owner : public QObject
{
public:
    explicit Owner(std::chrono::milliseconds waitAtEnd)
        : workers(this, 1, waitAtEnd)
    {
    }
    DetachableWorkers workers;
};

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

// One thread takes the jobs in the order queued, and every answer runs on the
// receiver's thread in that order.
TEST(DetachableWorkers, AnswersComeOnTheReceiversThreadInTheOrderQueued)
{
    std::vector<int> answered;
    std::atomic<int> jobsOffTheMainThread { 0 };
    bool everyAnswerOnTheMainThread = true;
    TestGate gate;
    ReadsLeftBehind ends(gate);
    QObject receiver;
    DetachableWorkers workers(&receiver, 1, 1s);
    // The first job holds the thread until all are queued.
    for (int i = 0; i < 5; ++i) {
        workers.start([&, i, wait = i == 0 ? gate.waiter() : std::function<void()>()] {
            if (wait)
                wait();
            if (!onMainThread())
                ++jobsOffTheMainThread;
            return Reply { [&, i] {
                              everyAnswerOnTheMainThread = everyAnswerOnTheMainThread && onMainThread();
                              answered.push_back(i);
                          },
                {} };
        });
    }
    ASSERT_TRUE(gate.reached(1));
    gate.open();
    QTRY_COMPARE(answered.size(), 5u);
    EXPECT_EQ(answered, (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_TRUE(everyAnswerOnTheMainThread);
    EXPECT_EQ(jobsOffTheMainThread, 5);
}

// A job let go before it started never runs; the jobs around it do.
TEST(DetachableWorkers, LetGoOfAQueuedJobDropsIt)
{
    std::vector<const char *> answered;
    std::atomic<bool> letGoRan { false };
    TestGate gate;
    ReadsLeftBehind ends(gate);
    QObject receiver;
    DetachableWorkers workers(&receiver, 1, 1s);
    workers.start([&, wait = gate.waiter()] {
        wait();
        return Reply { [&] { answered.push_back("held"); }, {} };
    });
    const quint64 letGo = workers.start([&] {
        letGoRan = true;
        return Reply { [&] { answered.push_back("let go"); }, {} };
    });
    workers.start([&] { return Reply { [&] { answered.push_back("last"); }, {} }; });
    ASSERT_TRUE(gate.reached(1));
    workers.letGo(letGo);
    gate.open();
    QTRY_COMPARE(answered.size(), 2u);
    EXPECT_EQ(answered, (std::vector<const char *> { "held", "last" }));
    EXPECT_FALSE(letGoRan);
}

// A running job let go frees its thread at once: the next job runs while it
// is still held. When it ends, its answer is dropped and its `dropped` runs,
// on its own thread.
TEST(DetachableWorkers, LetGoOfARunningJobFreesItsThreadAndDropsItsAnswer)
{
    bool stuckAnswered = false;
    bool nextAnswered = false;
    std::atomic<bool> stuckDropped { false };
    std::atomic<bool> droppedOnTheMainThread { false };
    TestGate gate;
    ReadsLeftBehind ends(gate);
    QObject receiver;
    DetachableWorkers workers(&receiver, 1, 1s);
    const quint64 stuck = workers.start([&, wait = gate.waiter()] {
        wait();
        return Reply { [&] { stuckAnswered = true; },
            [&] {
                droppedOnTheMainThread = onMainThread();
                stuckDropped = true;
            } };
    });
    workers.start([&] { return Reply { [&] { nextAnswered = true; }, {} }; });
    ASSERT_TRUE(gate.reached(1));
    workers.letGo(stuck);
    QTRY_VERIFY(nextAnswered);
    EXPECT_FALSE(gate.watchdogOpened()) << "the next job waited for the one let go";

    gate.open();
    QTRY_COMPARE(DetachableWorkers::runningThreads(), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(stuckDropped);
    EXPECT_FALSE(droppedOnTheMainThread);
    EXPECT_FALSE(stuckAnswered);
}

// An owner going while a job is stuck waits only its bound: it is gone while
// the job is still held. The queued jobs never run; the stuck one ends by
// itself once let through, its answer dropped, and its thread ends.
TEST(DetachableWorkers, AnOwnerGoesWithinItsBoundAndLeavesAStuckJobBehind)
{
    bool stuckAnswered = false;
    std::atomic<bool> stuckDropped { false };
    std::atomic<bool> queuedRan { false };
    TestGate gate;
    ReadsLeftBehind ends(gate);
    auto owner = std::make_unique<Owner>(10ms);
    owner->workers.start([&, wait = gate.waiter()] {
        wait();
        return Reply { [&] { stuckAnswered = true; }, [&] { stuckDropped = true; } };
    });
    owner->workers.start([&] {
        queuedRan = true;
        return Reply {};
    });
    ASSERT_TRUE(gate.reached(1));
    owner.reset();
    EXPECT_FALSE(gate.watchdogOpened()) << "the owner waited for the stuck job";
    EXPECT_EQ(DetachableWorkers::runningThreads(), 1);

    gate.open();
    QTRY_COMPARE(DetachableWorkers::runningThreads(), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(stuckDropped);
    EXPECT_FALSE(stuckAnswered);
    EXPECT_FALSE(queuedRan);
}

// An answer already on its way to the receiver when the owner goes is never
// run: it goes with the receiver.
TEST(DetachableWorkers, AnAnswerOnItsWayWhenTheOwnerGoesIsNotRun)
{
    bool firstAnswered = false;
    TestGate gate;
    ReadsLeftBehind ends(gate);
    auto owner = std::make_unique<Owner>(10ms);
    owner->workers.start([&] { return Reply { [&] { firstAnswered = true; }, {} }; });
    // One thread: the second job starts only once the first one's answer is sent.
    owner->workers.start([wait = gate.waiter()] {
        wait();
        return Reply {};
    });
    ASSERT_TRUE(gate.reached(1));
    owner.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(firstAnswered);
}
