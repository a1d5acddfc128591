/*
 * Gives tests a disk writer that records each write made through writer() and can hold writers at
 * a gate, fail the next write of a named file, and track peak concurrency. All counters live in a
 * State shared by pointer, so a writer callback stays valid after the RecordingDisk is gone.
 * Typical order: hold(), start writes, waitUntilHeld(), then release().
 */
#include "RecordingDisk.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

struct RecordingDisk::State
{
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    int held = 0; // writes waiting in hold
    int running = 0;
    // Peak of running, for checking how many writes overlapped.
    int mostAtOnce = 0;
    std::vector<Write> writes;
    std::vector<std::pair<QString, QString>> failures; // file, error
};

RecordingDisk::RecordingDisk()
    : m_state(std::make_shared<State>())
{
}

// Releases the gate so writers still held do not block forever.
RecordingDisk::~RecordingDisk()
{
    release();
}

std::function<Result<void>(const QString &, const QByteArray &)> RecordingDisk::writer()
{
    // The lambda holds its own shared_ptr to the state.
    return [state = m_state](const QString &path, const QByteArray &bytes) { return write(*state, path, bytes); };
}

Result<void> RecordingDisk::write(State &state, const QString &path, const QByteArray &bytes)
{
    // Failures and records match on file name only, so the folder makes no difference.
    const QString file = QFileInfo(path).fileName();
    {
        std::unique_lock lock(state.mutex);
        // A write counts as running while it waits at the gate, so held writes add to the peak.
        state.mostAtOnce = std::max(state.mostAtOnce, ++state.running);
        ++state.held;
        // Wakes waitUntilHeld.
        state.changed.notify_all();
        state.changed.wait(lock, [&state] { return !state.holding; });
        --state.held;
        const auto failure
            = std::find_if(state.failures.begin(), state.failures.end(), [&](const auto &f) { return f.first == file; });
        if (failure != state.failures.end()) {
            const QString error = failure->second;
            state.failures.erase(failure);
            --state.running;
            return Failure { error };
        }
        const QCoreApplication *app = QCoreApplication::instance();
        // Also records whether the write came from the application's main thread; with no
        // application object this is false.
        state.writes.push_back({ file, bytes, app && QThread::currentThread() == app->thread() });
    }
    // The real write runs outside the lock, so concurrent writers can overlap and be counted.
    const Result<void> written = atomicfile::writeFileAtomically(path, bytes);
    const std::lock_guard lock(state.mutex);
    --state.running;
    return written;
}

void RecordingDisk::hold()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->holding = true;
}

void RecordingDisk::release()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->holding = false;
    }
    m_state->changed.notify_all();
}

bool RecordingDisk::waitUntilHeld()
{
    std::unique_lock lock(m_state->mutex);
    // Returns false if no writer reaches the gate within ten seconds.
    return m_state->changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_state->held > 0; });
}

void RecordingDisk::failNext(const QString &file, const QString &error)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->failures.emplace_back(file, error);
}

void RecordingDisk::clear()
{
    // Clears only the record of writes; pending failures and the peak stay.
    const std::lock_guard lock(m_state->mutex);
    m_state->writes.clear();
}

std::vector<RecordingDisk::Write> RecordingDisk::writes() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->writes;
}

QStringList RecordingDisk::files() const
{
    QStringList out;
    for (const Write &w : writes())
        out.append(w.file);
    return out;
}

int RecordingDisk::count(const QString &file) const
{
    return int(files().count(file));
}

int RecordingDisk::mostAtOnce() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->mostAtOnce;
}
