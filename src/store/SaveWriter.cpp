#include "SaveWriter.h"

#include "platform/AtomicFile.h"
#include "platform/QuitDeadline.h"

#include <QMetaObject>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

// What the two threads share; the writer's thread keeps it alive on its own
// when it is left running at shutdown.
struct SaveWriter::Shared
{
    struct Job
    {
        SavedFile file;
        QString path;
        Snapshot snapshot;
        quint64 first = 0; // the oldest hand-over this job stands for
        quint64 handed = 0;
    };
    struct Finished
    {
        SavedFile file;
        Result<void> written;
    };

    WriteFile write;
    std::mutex mutex;
    std::condition_variable wake; // a job arrived, or the end
    std::condition_variable progress; // a job finished
    std::vector<Job> waiting; // at most one per file, oldest first
    SavedFiles writing; // the file of the write under way
    quint64 handed = 0; // hand-overs so far
    quint64 doneThrough = 0; // every hand-over up to this one is written or has failed
    std::vector<Finished> results; // finished, not reported yet
    SaveWriter *receiver = nullptr; // none once the writer object is gone
    bool deliveryPosted = false;
    bool stop = false;
};

SaveWriter::SaveWriter(WriteFile write, Written written, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_written(std::move(written))
{
    m_shared->write = write ? std::move(write) : [](const QString &path, const QByteArray &bytes) {
        return atomicfile::writeFileAtomically(path, bytes);
    };
    m_shared->receiver = this;
    m_thread = std::thread(&SaveWriter::run, m_shared);
}

SaveWriter::~SaveWriter()
{
    bool finished = false;
    {
        std::unique_lock lock(m_shared->mutex);
        const quint64 target = m_shared->handed;
        finished = m_shared->progress.wait_for(
            lock, quitdeadline::bounded(shutdownLimit), [&] { return m_shared->doneThrough >= target; });
        m_shared->stop = true;
        m_shared->receiver = nullptr;
    }
    m_shared->wake.notify_all();
    // A write stuck on a dead disk must not hold up the end of the program.
    if (finished)
        m_thread.join();
    else
        m_thread.detach();
}

void SaveWriter::run(const std::shared_ptr<Shared> &shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stop || !shared->waiting.empty(); });
        if (shared->waiting.empty())
            return; // stopped with nothing left
        Shared::Job job = std::move(shared->waiting.front());
        shared->waiting.erase(shared->waiting.begin());
        shared->writing = job.file;
        lock.unlock();

        Result<void> written;
        try {
            written = shared->write(job.path, job.snapshot());
        } catch (const std::exception &e) { // an encoding JSON refuses, or no memory
            written = Failure { QString::fromUtf8(e.what()) };
        }
        job.snapshot = {}; // the snapshot's copy goes here, not on the main thread

        lock.lock();
        shared->writing = {};
        shared->doneThrough = shared->waiting.empty() ? shared->handed : shared->waiting.front().first - 1;
        shared->results.push_back({ job.file, std::move(written) });
        if (shared->receiver && !shared->deliveryPosted) {
            shared->deliveryPosted = true;
            SaveWriter *receiver = shared->receiver;
            QMetaObject::invokeMethod(
                receiver, [receiver] { receiver->deliver(); }, Qt::QueuedConnection);
        }
        shared->progress.notify_all();
    }
}

void SaveWriter::hand(SavedFile file, const QString &path, Snapshot snapshot)
{
    Snapshot replaced;
    {
        const std::lock_guard lock(m_shared->mutex);
        const quint64 handed = ++m_shared->handed;
        auto &waiting = m_shared->waiting;
        const auto older
            = std::find_if(waiting.begin(), waiting.end(), [file](const Shared::Job &job) { return job.file == file; });
        if (older != waiting.end()) {
            // Keeps its place in line and the oldest hand-over it stands for.
            replaced = std::exchange(older->snapshot, std::move(snapshot));
            older->path = path;
            older->handed = handed;
        } else {
            waiting.push_back({ file, path, std::move(snapshot), handed, handed });
        }
    }
    m_shared->wake.notify_one();
}

void SaveWriter::whenWritten(std::function<void()> done)
{
    quint64 target = 0;
    bool now = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        target = m_shared->handed;
        now = m_shared->doneThrough >= target && m_shared->results.empty() && m_waiters.empty();
    }
    if (now)
        done();
    else
        m_waiters.push_back({ target, std::move(done) });
}

bool SaveWriter::waitUntilWritten(std::chrono::milliseconds limit)
{
    bool finished = false;
    {
        std::unique_lock lock(m_shared->mutex);
        const quint64 target = m_shared->handed;
        finished = m_shared->progress.wait_for(lock, limit, [&] { return m_shared->doneThrough >= target; });
    }
    deliver();
    return finished;
}

SavedFiles SaveWriter::unwritten() const
{
    const std::lock_guard lock(m_shared->mutex);
    SavedFiles files = m_shared->writing;
    for (const Shared::Job &job : m_shared->waiting)
        files |= job.file;
    return files;
}

void SaveWriter::deliver()
{
    std::vector<Shared::Finished> results;
    quint64 doneThrough = 0;
    {
        const std::lock_guard lock(m_shared->mutex);
        results.swap(m_shared->results);
        doneThrough = m_shared->doneThrough;
        m_shared->deliveryPosted = false;
    }
    for (const Shared::Finished &result : results) {
        if (m_written)
            m_written(result.file, result.written);
    }
    // In the order they were asked for; one may ask again or hand more.
    std::vector<Waiter> ready;
    const auto pending = std::stable_partition(
        m_waiters.begin(), m_waiters.end(), [doneThrough](const Waiter &w) { return w.handed <= doneThrough; });
    std::move(m_waiters.begin(), pending, std::back_inserter(ready));
    m_waiters.erase(m_waiters.begin(), pending);
    for (Waiter &waiter : ready)
        waiter.done();
}
