#include "FolioWriter.h"

#include "model/SystemLog.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <set>
#include <utility>

// One write's own state, shared by its job and the main thread.
struct FolioWriter::JobState
{
    // Set under Shared::mutex, read anywhere.
    std::atomic<bool> givenUp { false };
    // Its content is complete and it is being flushed and renamed: it is not
    // given up any more. Under Shared::mutex, so that the write either claims
    // its landing or is given up, never both.
    bool landing = false;
    // The steady clock's ticks at its last sign of life.
    std::atomic<Clock::rep> lastSign { 0 };
};

// What the main thread and the writer's threads share.
struct FolioWriter::Shared
{
    std::mutex mutex;
    std::condition_variable changed; // a write ended or began
    std::set<quint64> outstanding; // queued or under way, not given up
    quint64 running = 0; // the write under way, 0 for none
    std::vector<std::pair<quint64, bool>> finished; // outcomes not taken yet
};

FolioWriter::FolioWriter(std::chrono::milliseconds stallLimit)
    : m_stallLimit(std::max(stallLimit, std::chrono::milliseconds(1)))
    , m_shared(std::make_shared<Shared>())
    , m_workers(&m_receiver, 1, endsWithin)
{
    // A few looks per limit: a stalled write is given up soon after the limit.
    m_stallCheck.setInterval(std::clamp(m_stallLimit / 4, std::chrono::milliseconds(1), std::chrono::milliseconds(1000)));
    QObject::connect(&m_stallCheck, &QTimer::timeout, &m_receiver, [this] { giveUpStalled(); });
}

FolioWriter::~FolioWriter() = default;

void FolioWriter::write(Write write, Done done)
{
    const quint64 number = ++m_lastNumber;
    auto state = std::make_shared<JobState>();
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->outstanding.insert(number);
    }
    const quint64 job = m_workers.start([this, shared = m_shared, state, number, write = std::move(write)] {
        {
            const std::lock_guard lock(shared->mutex);
            shared->running = number;
            state->lastSign = Clock::now().time_since_epoch().count();
            shared->changed.notify_all();
        }
        const WriteWatch watch { [state] { state->lastSign = Clock::now().time_since_epoch().count(); },
            [state] { return state->givenUp.load(); },
            [shared, state] {
                const std::lock_guard lock(shared->mutex);
                state->landing = !state->givenUp;
                return state->landing;
            } };
        bool ok = false;
        try {
            ok = write(watch);
        } catch (const std::exception &) { // no memory: a failed write like any other
            ok = false;
        }
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->running == number)
                shared->running = 0;
            // A write given up has had its outcome already.
            if (shared->outstanding.erase(number) > 0)
                shared->finished.emplace_back(number, ok);
            shared->changed.notify_all();
        }
        return DetachableWorkers::Reply { [this] { deliverFinished(); }, {} };
    });
    m_pending.emplace(number, Pending { job, std::move(state), std::move(done) });
    if (!m_stallCheck.isActive())
        m_stallCheck.start();
}

void FolioWriter::afterWrites(std::function<void()> then)
{
    if (m_pending.empty()) {
        then();
        return;
    }
    m_waiters.push_back({ m_lastNumber, std::move(then) });
}

std::optional<FolioWriter::Stall> FolioWriter::stallDue() const
{
    const std::lock_guard lock(m_shared->mutex);
    const auto pending = m_pending.find(m_shared->running);
    // One that is landing reads nothing more: only the disk's flush is left.
    if (m_shared->running == 0 || pending == m_pending.end() || pending->second.state->landing)
        return std::nullopt;
    return Stall { pending->first, Clock::time_point(Clock::duration(pending->second.state->lastSign.load())) + m_stallLimit };
}

void FolioWriter::giveUpStalled()
{
    const std::optional<Stall> stall = stallDue();
    if (!stall || Clock::now() < stall->due)
        return;
    const quint64 stalled = stall->number;
    const Pending &pending = m_pending.at(stalled);
    {
        const std::lock_guard lock(m_shared->mutex);
        // Ended meanwhile, its outcome on its way, or landing since.
        if (m_shared->running != stalled || pending.state->landing || m_shared->outstanding.erase(stalled) == 0)
            return;
        pending.state->givenUp = true;
        m_shared->running = 0;
        m_shared->finished.emplace_back(stalled, false);
        m_shared->changed.notify_all();
    }
    m_workers.letGo(pending.job);
    systemlog::logFailure(QStringLiteral("writeFolio"),
        QStringLiteral("nothing could be read for %1 s; the write was given up")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(m_stallLimit).count()));
    deliverFinished();
}

bool FolioWriter::waitForWrites(std::chrono::milliseconds limit, Answers answers)
{
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        if (answers == Answers::run)
            giveUpStalled();
        const std::optional<Stall> stall = stallDue();
        const Clock::time_point wakeAt = stall ? std::min(deadline, stall->due) : deadline;
        std::unique_lock lock(m_shared->mutex);
        const quint64 running = m_shared->running;
        m_shared->changed.wait_until(lock, wakeAt, [&] { return m_shared->outstanding.empty() || m_shared->running != running; });
        if (m_shared->outstanding.empty() || Clock::now() >= deadline)
            break;
    }
    if (answers == Answers::drop) {
        const std::lock_guard lock(m_shared->mutex);
        for (const auto &finished : m_shared->finished)
            m_pending.erase(finished.first);
        m_shared->finished.clear();
        return m_shared->outstanding.empty();
    }
    giveUpStalled();
    deliverFinished();
    return m_pending.empty();
}

void FolioWriter::deliverFinished()
{
    std::vector<std::pair<quint64, bool>> finished;
    {
        const std::lock_guard lock(m_shared->mutex);
        finished.swap(m_shared->finished);
    }
    for (const auto &[number, ok] : finished) {
        const auto pending = m_pending.find(number);
        if (pending == m_pending.end())
            continue;
        Done done = std::move(pending->second.done);
        m_pending.erase(pending);
        if (done)
            done(ok);
        runReadyWaiters();
    }
    if (m_pending.empty())
        m_stallCheck.stop();
    runReadyWaiters();
}

void FolioWriter::runReadyWaiters()
{
    // In the order asked for; one may queue more writes or ask again.
    const quint64 oldestLeft = m_pending.empty() ? m_lastNumber + 1 : m_pending.begin()->first;
    std::vector<Waiter> ready;
    const auto waiting = std::stable_partition(
        m_waiters.begin(), m_waiters.end(), [oldestLeft](const Waiter &w) { return w.through < oldestLeft; });
    std::move(m_waiters.begin(), waiting, std::back_inserter(ready));
    m_waiters.erase(m_waiters.begin(), waiting);
    for (Waiter &waiter : ready)
        waiter.then();
}
