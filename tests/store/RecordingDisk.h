#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// The disk behind a store's save writer, for tests: every write of
// "globals.json" and "library.json" is recorded (file name and bytes, in
// order) and then made with the program's atomic writer. Writes can be held
// back until released, to keep the writer busy, and the next write of a file
// can be made to fail. Safe to use from the writer's thread.
class RecordingDisk
{
public:
    struct Write
    {
        QString file; // "globals.json" or "library.json"
        QByteArray bytes;
        bool onMainThread = false;
    };

    // For StoreEnvironment::writeSavedFile. The disk must outlive the store.
    std::function<Result<void>(const QString &path, const QByteArray &bytes)> writer();

    // From now on every write waits in the writer until release().
    void hold();
    void release();
    // Blocks the calling thread until a write is waiting in hold() (at most
    // ten seconds); false when none came.
    bool waitUntilHeld();
    // The next write of the file fails with this error and writes nothing.
    void failNext(const QString &file, const QString &error);
    // Forgets the writes so far.
    void clear();

    std::vector<Write> writes() const;
    // The names of the files written, in order.
    QStringList files() const;
    int count(const QString &file) const;
    // The most writes that ran at the same time.
    int mostAtOnce() const;

private:
    Result<void> write(const QString &path, const QByteArray &bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_held = 0; // writes waiting in hold
    int m_running = 0;
    int m_mostAtOnce = 0;
    std::vector<Write> m_writes;
    std::vector<std::pair<QString, QString>> m_failures; // file, error
};
