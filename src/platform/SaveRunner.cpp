#include "SaveRunner.h"

#include "QuitDeadline.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

namespace {

std::mutex holdMutex;
std::condition_variable holdChanged;
// Read by a thread under its runner's lock, so a save queued after the hold
// never lands before its release.
std::atomic<bool> landingHeld { false };

void waitWhileHeld()
{
    std::unique_lock lock(holdMutex);
    holdChanged.wait(lock, [] { return !landingHeld; });
}

} // namespace

struct SaveRunner::State
{
    // A save whose temporary file is written, or a removal (no file).
    struct Job
    {
        QString path;
        std::unique_ptr<AtomicFile> file;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queue;
    // The path of the job under way on the thread.
    std::optional<QString> underWay;
    bool threadRunning = false;
    bool landingFailed = false;
    FailureHandler onFailure;

    // Takes the queued jobs for path out of the queue; the caller lets them
    // go after unlocking (a save's temporary file goes with it).
    std::deque<Job> takeQueued(const QString &path)
    {
        std::deque<Job> taken;
        const auto kept = std::stable_partition(queue.begin(), queue.end(), [&](const Job &job) { return job.path != path; });
        std::move(kept, queue.end(), std::back_inserter(taken));
        queue.erase(kept, queue.end());
        return taken;
    }
};

SaveRunner::SaveRunner(FailureHandler onFailure, std::chrono::milliseconds waitAtEnd)
    : m_state(std::make_shared<State>())
    , m_waitAtEnd(waitAtEnd)
{
    m_state->onFailure = std::move(onFailure);
}

SaveRunner::~SaveRunner()
{
    // The last saves land here, before the program ends; a disk that does
    // not answer in time (or by the program's end) leaves them to the thread.
    waitForSaves(quitdeadline::bounded(m_waitAtEnd));
}

void SaveRunner::startThread()
{
    if (m_state->threadRunning)
        return;
    m_state->threadRunning = true;
    try {
        std::thread([state = m_state]() mutable { work(std::move(state)); }).detach();
    } catch (const std::system_error &) {
        // No thread to be had now: the queue waits for the next save.
        m_state->threadRunning = false;
    }
}

void SaveRunner::work(std::shared_ptr<State> state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        if (state->queue.empty()) {
            state->threadRunning = false;
            state->changed.notify_all();
            break;
        }
        if (landingHeld) {
            lock.unlock();
            waitWhileHeld();
            lock.lock();
            continue;
        }
        State::Job job = std::move(state->queue.front());
        state->queue.pop_front();
        state->underWay = job.path;
        lock.unlock();

        const bool isSave = job.file != nullptr;
        Result<void> landed;
        if (isSave) {
            landed = job.file->commit();
            job.file.reset();
        } else if (::unlink(QFile::encodeName(job.path).constData()) != 0 && errno != ENOENT) {
            landed = Failure { QString::fromLocal8Bit(std::strerror(errno)) };
        }
        if (!landed && state->onFailure)
            state->onFailure(job.path, landed.error());

        lock.lock();
        state->underWay.reset();
        if (isSave)
            state->landingFailed = !landed;
        state->changed.notify_all();
    }
    lock.unlock();
    state.reset();
}

Result<void> SaveRunner::save(const QString &path, const QByteArray &bytes, AtomicFile::Permissions permissions)
{
    auto file = std::make_unique<AtomicFile>(path, QStringLiteral("save"), permissions);
    if (const Result<void> opened = file->open(); !opened)
        return opened;
    file->device().write(bytes);
    if (const Result<void> written = file->finishWriting(); !written)
        return written;
    std::deque<State::Job> overtaken;
    {
        const std::lock_guard lock(m_state->mutex);
        overtaken = m_state->takeQueued(path);
        m_state->queue.push_back({ path, std::move(file) });
        startThread();
    }
    return {};
}

void SaveRunner::remove(const QString &path)
{
    std::deque<State::Job> dropped;
    {
        const std::lock_guard lock(m_state->mutex);
        dropped = m_state->takeQueued(path);
        // A save under way may rename its file into place after the removal
        // below: the thread removes it again after it.
        if (m_state->underWay == path) {
            m_state->queue.push_back({ path, nullptr });
            startThread();
        }
    }
    QFile::remove(path);
}

bool SaveRunner::waitForSaves(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_state->mutex);
    if (!m_state->queue.empty())
        startThread();
    return m_state->changed.wait_for(lock, limit, [this] { return m_state->queue.empty() && !m_state->underWay; });
}

bool SaveRunner::lastLandingFailed() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->landingFailed;
}

void SaveRunner::holdLandingForTests(bool held)
{
    {
        const std::lock_guard lock(holdMutex);
        landingHeld = held;
    }
    holdChanged.notify_all();
}
