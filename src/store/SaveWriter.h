#pragma once

#include "SavedFile.h"

#include "model/Result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The one thread that writes the store's saved files, so that the main
// thread never waits for the disk. The main thread hands it a snapshot of
// what a file must hold; the writer turns the snapshot into bytes and
// replaces the file. One write runs at a time, in the order the snapshots
// were handed; a snapshot handed while an older one of the same file still
// waits takes its place (the older one is never written), so a burst of
// changes writes each file once and a file's writes never overlap or go back
// in time. Results come back on the thread that made the writer.
class SaveWriter : public QObject
{
    Q_OBJECT

public:
    // Run on the writer's thread. May throw: that counts as a failed write.
    using Snapshot = std::function<QByteArray()>;
    // Replaces the file at path by bytes.
    using WriteFile = std::function<Result<void>(const QString &path, const QByteArray &bytes)>;
    // Hears of every write once it has finished, with its error when it failed.
    using Written = std::function<void(SavedFile file, const Result<void> &written)>;

    // write is writeFileAtomically when empty.
    SaveWriter(WriteFile write, Written written, QObject *parent = nullptr);
    // Waits, for at most shutdownLimit and never past the program's end (see
    // platform/QuitDeadline.h), for the snapshots handed so far (without
    // reporting them: the owner is going), then ends the thread; a write still
    // running after that is left to finish on its own.
    ~SaveWriter() override;
    SaveWriter(const SaveWriter &) = delete;
    SaveWriter &operator=(const SaveWriter &) = delete;

    // How long quitting waits for the writes already handed: a save of the
    // session is a few megabytes at most.
    static constexpr std::chrono::milliseconds shutdownLimit = std::chrono::seconds(5);

    void hand(SavedFile file, const QString &path, Snapshot snapshot);
    // Runs done on this object's thread once every snapshot handed so far has
    // been written (or has failed) and reported; at once when none is left.
    void whenWritten(std::function<void()> done);
    // Blocks until every snapshot handed so far has been written, for at most
    // limit, then reports what has finished and runs the whenWritten calls
    // whose writes are done. False when the time ran out.
    bool waitUntilWritten(std::chrono::milliseconds limit);
    // The files whose snapshots handed so far are not all written yet.
    SavedFiles unwritten() const;

private:
    struct Shared;
    struct Waiter
    {
        quint64 handed = 0;
        std::function<void()> done;
    };

    static void run(const std::shared_ptr<Shared> &shared);
    void deliver();

    std::shared_ptr<Shared> m_shared;
    Written m_written;
    std::vector<Waiter> m_waiters;
    std::thread m_thread;
};
