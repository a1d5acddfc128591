#pragma once

#include "AtomicFile.h"

#include "model/Result.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Replaces small files without making the calling thread wait for the disk.
// save() writes the new bytes into a temporary file beside the target at
// once, through AtomicFile, so a full disk or a size limit fails the save
// there and then and the target keeps its bytes. A thread of the runner's own
// then flushes that file to disk, renames it over the target and flushes the
// folder. Saves land one at a time in the order they were made; a queued
// save that a newer one to the same path overtakes is dropped, since the
// newer one holds all of it. A kill at any moment leaves the old or the new
// file whole, and at most a temporary file that the next launch sweeps.
//
// Nothing waits for the thread without limit: the destructor waits at most
// waitAtEnd (never past the program's end, see QuitDeadline.h) for the saves
// made so far to land and leaves any still queued to the thread, which goes
// on with them while the process lives. The thread holds the shared state,
// never the runner.
class SaveRunner
{
public:
    // Runs on the runner's thread when a save could not land (the target
    // keeps its old bytes); it must not refer to the runner's owner.
    using FailureHandler = std::function<void(const QString &path, const QString &error)>;

    explicit SaveRunner(FailureHandler onFailure = {}, std::chrono::milliseconds waitAtEnd = std::chrono::seconds(2));
    ~SaveRunner();
    SaveRunner(const SaveRunner &) = delete;
    SaveRunner &operator=(const SaveRunner &) = delete;

    // Writes bytes into a temporary file for path now and queues the rest of
    // the save. Fails when the temporary file cannot be made or written.
    Result<void> save(const QString &path, const QByteArray &bytes,
        AtomicFile::Permissions permissions = AtomicFile::Permissions::keepOrDefault);
    // Removes path now and drops its queued saves; a save of it already
    // under way is followed by a second removal.
    void remove(const QString &path);

    // Waits at most limit for the saves made so far to land (or fail, which
    // is logged); true when none is left. The destructor's wait; tests wait
    // so before they read a file.
    bool waitForSaves(std::chrono::milliseconds limit);
    // True from a save that could not land until a later one lands.
    bool lastLandingFailed() const;

    // For tests: while held, saves are written and queued but none lands
    // (the thread waits before its next one). Applies to every runner.
    static void holdLandingForTests(bool held);

private:
    struct State;
    static void work(std::shared_ptr<State> state);
    void startThread();

    std::shared_ptr<State> m_state;
    std::chrono::milliseconds m_waitAtEnd;
};
