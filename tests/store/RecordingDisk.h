#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The disk behind a store's save writer, for tests: every write of
// "globals.json" and "library.json" is recorded (file name and bytes, in
// order) and then made with the program's atomic writer. Writes can be held
// back until released, to keep the writer busy, and the next write of a file
// can be made to fail. Safe to use from the writer's thread. The writer
// holds the disk's records, so a write that a store left running at its end
// (see platform/QuitDeadline.h) never reaches freed memory; the disk lets
// its held writes go when it goes.
class RecordingDisk
{
public:
    RecordingDisk();
    ~RecordingDisk();
    RecordingDisk(const RecordingDisk &) = delete;
    RecordingDisk &operator=(const RecordingDisk &) = delete;

    struct Write
    {
        QString file; // "globals.json" or "library.json"
        QByteArray bytes;
        bool onMainThread = false;
    };

    // For StoreEnvironment::writeSavedFile.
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
    struct State;
    static Result<void> write(State &state, const QString &path, const QByteArray &bytes);

    std::shared_ptr<State> m_state;
};
