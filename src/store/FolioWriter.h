#pragma once

#include "WriteWatch.h"

#include "platform/DetachableWorkers.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The store's Folio writes (Folios saved by the photographer, autosaves and
// backups), one after another on a thread of their own, so the main thread
// never waits for the pictures they read. Each write's outcome comes back on
// the main thread, in the order the writes were queued.
//
// Nothing waits for a write without limit while it reads. A write that reads
// nothing for stallLimit (a picture on a disk or share that stopped
// answering) is given up: it counts as failed at once, its thread is left to
// end by itself, and the next write goes on, on another thread; the write
// left behind replaces nothing when it ends and removes its temporary file
// (WriteWatch). A write whose content is complete claims its landing
// (WriteWatch::claimLanding) and is then no longer given up while the disk
// flushes and renames it, however long that takes (a large Folio on a USB
// stick): its outcome is the one it reports, and the writes queued after it
// wait, so a newer write of the same file lands after it. The claim and the
// giving up are decided under one lock: a write does one or the other.
// Going, the writer drops the writes still queued and waits at most
// endsWithin for the one under way (see platform/DetachableWorkers.h).
//
// Main thread only.
class FolioWriter
{
public:
    // Runs on the writer's thread; true when the file was written (the write
    // logs its own failure).
    using Write = std::function<bool(const WriteWatch &watch)>;
    using Done = std::function<void(bool ok)>;

    static constexpr std::chrono::milliseconds defaultStallLimit = std::chrono::seconds(60);
    static constexpr std::chrono::milliseconds endsWithin = std::chrono::seconds(2);

    explicit FolioWriter(std::chrono::milliseconds stallLimit = defaultStallLimit);
    ~FolioWriter();
    FolioWriter(const FolioWriter &) = delete;
    FolioWriter &operator=(const FolioWriter &) = delete;

    // Queues the write; `done` (may be empty) then hears on this thread
    // whether it worked.
    void write(Write write, Done done);
    // Runs `then` on this thread once every write queued so far has ended or
    // been given up (after their `done`); at once, before returning, when
    // none is queued or under way.
    void afterWrites(std::function<void()> then);
    // Nothing queued or under way.
    bool idle() const { return m_pending.empty(); }
    // Blocks until every write queued so far has ended or been given up, for
    // at most limit, then runs what has finished here (`answers`: run), or
    // forgets it (drop: for an owner that is going). True when none is
    // left. For the end of the program, and for tests.
    enum class Answers { run, drop };
    bool waitForWrites(std::chrono::milliseconds limit, Answers answers = Answers::run);

private:
    using Clock = std::chrono::steady_clock;
    struct Shared;
    struct JobState;
    struct Pending
    {
        quint64 job = 0;
        std::shared_ptr<JobState> state;
        Done done;
    };
    struct Waiter
    {
        quint64 through = 0; // the last write queued when it was asked for
        std::function<void()> then;
    };

    // Gives up the write under way when it has read nothing for too long,
    // unless it has claimed its landing.
    void giveUpStalled();
    struct Stall
    {
        quint64 number = 0;
        Clock::time_point due; // when it counts as stalled
    };
    // The write under way, when it may be given up.
    std::optional<Stall> stallDue() const;
    void deliverFinished();
    // Runs the afterWrites calls whose writes have all ended.
    void runReadyWaiters();

    std::chrono::milliseconds m_stallLimit;
    std::shared_ptr<Shared> m_shared;
    std::map<quint64, Pending> m_pending; // by number: queued or under way
    std::vector<Waiter> m_waiters;
    quint64 m_lastNumber = 0;
    QTimer m_stallCheck;
    QObject m_receiver; // outcomes arrive here: gone with this object
    // Last, so that it goes first.
    DetachableWorkers m_workers;
};
