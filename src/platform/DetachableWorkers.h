#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// Worker threads for reads that may never return (a picture on a network
// share that stopped answering), which their owner can always leave behind.
// Jobs are taken in the order queued by up to maxThreads threads of their own
// (started when there is work, ended when there is none); each job's reply
// then runs on the receiver's thread. Nothing waits for a job without limit:
// the destructor drops the queued jobs, waits at most `waitAtEnd` (never past
// the program's end, see QuitDeadline.h) for the running ones and leaves any
// still running to end by themselves, their replies dropped; letGo() leaves
// one job behind at any time and lets another thread take the queue. The
// threads hold the shared state, never the owner, so a thread left behind
// outlives its owner safely.
class DetachableWorkers
{
public:
    // What a job hands back: `deliver` runs on the receiver's thread; when the
    // receiver has gone or the job was let go, `dropped` (if any) runs on the
    // job's thread instead.
    struct Reply
    {
        std::function<void()> deliver;
        std::function<void()> dropped;
    };
    // Runs on a worker thread; it must not throw.
    using Job = std::function<Reply()>;

    DetachableWorkers(QObject *receiver, int maxThreads, std::chrono::milliseconds waitAtEnd);
    ~DetachableWorkers();
    DetachableWorkers(const DetachableWorkers &) = delete;
    DetachableWorkers &operator=(const DetachableWorkers &) = delete;

    // Queues a job; the id that letGo() takes.
    quint64 start(Job job);
    // A queued job is dropped; a running one no longer holds one of the
    // maxThreads threads (another thread takes the queue) and its reply is
    // dropped when it ends.
    void letGo(quint64 id);
    int maxThreads() const;

    // Queues a call to run on the receiver's thread, from any thread (a
    // job's progress reports), while this object lives; once it has gone
    // the call is dropped.
    using Post = std::function<void(std::function<void()> call)>;
    Post poster() const;

    // Threads of every instance still running, those left behind included;
    // tests wait for them to end before they take down what the jobs use.
    static int runningThreads();

private:
    struct State;
    // Starts threads while queued jobs outnumber the threads about to take one.
    static void startThreads(const std::shared_ptr<State> &state);
    // One thread: takes jobs until none is left or the owner has gone.
    static void work(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    std::chrono::milliseconds m_waitAtEnd;
};
