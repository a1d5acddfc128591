#include "DetachableWorkers.h"

#include "QuitDeadline.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace {

std::atomic<int> s_runningThreads { 0 };

} // namespace

struct DetachableWorkers::State
{
    std::mutex mutex;
    std::condition_variable changed;
    QObject *receiver = nullptr; // null once the owner has gone
    int maxThreads = 1;
    int threads = 0; // threads holding one of maxThreads
    quint64 nextId = 1;
    std::deque<std::pair<quint64, Job>> queue;
    std::set<quint64> running; // jobs on those threads
    std::set<quint64> leftBehind; // running jobs let go
};

void DetachableWorkers::startThreads(const std::shared_ptr<State> &state)
{
    while (state->threads < state->maxThreads
        && qsizetype(state->queue.size()) > state->threads - qsizetype(state->running.size())) {
        ++state->threads;
        ++s_runningThreads;
        try {
            std::thread([state]() mutable { work(std::move(state)); }).detach();
        } catch (const std::system_error &) {
            // No thread to be had now: the queue waits for the next start.
            --state->threads;
            --s_runningThreads;
            return;
        }
    }
}

void DetachableWorkers::work(std::shared_ptr<State> state)
{
    {
        std::unique_lock lock(state->mutex);
        for (;;) {
            if (!state->receiver || state->queue.empty()) {
                --state->threads;
                state->changed.notify_all();
                break;
            }
            auto [id, job] = std::move(state->queue.front());
            state->queue.pop_front();
            state->running.insert(id);
            lock.unlock();
            Reply reply = job();
            job = nullptr;
            lock.lock();
            const bool wasLetGo = state->leftBehind.erase(id) > 0;
            const bool delivered = !wasLetGo && state->receiver && reply.deliver;
            if (delivered)
                QMetaObject::invokeMethod(state->receiver, std::move(reply.deliver), Qt::QueuedConnection);
            lock.unlock();
            if (!delivered && reply.dropped)
                reply.dropped();
            reply = {};
            lock.lock();
            // Done only now, so that the owner's last wait covers the drop.
            state->running.erase(id);
            state->changed.notify_all();
            // A thread let go holds no place any more: it ends with its job.
            if (wasLetGo)
                break;
        }
    }
    state.reset();
    --s_runningThreads;
}

DetachableWorkers::DetachableWorkers(QObject *receiver, int maxThreads, std::chrono::milliseconds waitAtEnd)
    : m_state(std::make_shared<State>())
    , m_waitAtEnd(waitAtEnd)
{
    m_state->receiver = receiver;
    m_state->maxThreads = std::max(1, maxThreads);
}

DetachableWorkers::~DetachableWorkers()
{
    std::deque<std::pair<quint64, Job>> dropped;
    {
        std::unique_lock lock(m_state->mutex);
        m_state->receiver = nullptr;
        dropped.swap(m_state->queue);
        // Jobs that end soon end here, before what they use goes at exit;
        // one that does not is left to end by itself, also once the
        // program's end is due.
        m_state->changed.wait_for(lock, quitdeadline::bounded(m_waitAtEnd), [this] { return m_state->running.empty(); });
    }
}

quint64 DetachableWorkers::start(Job job)
{
    const std::lock_guard lock(m_state->mutex);
    const quint64 id = m_state->nextId++;
    m_state->queue.emplace_back(id, std::move(job));
    startThreads(m_state);
    return id;
}

void DetachableWorkers::letGo(quint64 id)
{
    std::pair<quint64, Job> dropped;
    const std::lock_guard lock(m_state->mutex);
    auto &queue = m_state->queue;
    const auto queued = std::find_if(queue.begin(), queue.end(), [id](const auto &entry) { return entry.first == id; });
    if (queued != queue.end()) {
        dropped = std::move(*queued);
        queue.erase(queued);
        return;
    }
    if (m_state->running.erase(id) == 0)
        return;
    m_state->leftBehind.insert(id);
    --m_state->threads;
    startThreads(m_state);
}

DetachableWorkers::Post DetachableWorkers::poster() const
{
    return [state = m_state](std::function<void()> call) {
        const std::lock_guard lock(state->mutex);
        if (state->receiver)
            QMetaObject::invokeMethod(state->receiver, std::move(call), Qt::QueuedConnection);
    };
}

int DetachableWorkers::maxThreads() const
{
    return m_state->maxThreads;
}

int DetachableWorkers::runningThreads()
{
    return s_runningThreads;
}
