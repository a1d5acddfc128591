#pragma once

#include "model/Result.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// Keeps one copy of the program per data folder. The first start takes a
// lock file in the folder and listens for later starts; a later start finds
// the lock held, knocks on the running copy's door, which brings its window
// forward, and ends without touching the folder.
//
// The lock is the system's: a copy that crashed or was killed leaves a lock
// that the next start sees is stale (its process is gone) and takes over.
// A lock that names no process (left empty by a power cut, or damaged) is
// stale when no process holds the file's system lock.
// A lock made on another computer (a home folder that two computers share)
// cannot be checked from here; the start names that computer, and the
// photographer may take the lock over.
//
// The door is a local socket in a folder that only this user can have made
// (the runtime folder, else one in the cache folder), never in the shared
// temporary folder, where another user could take the name first and so
// hear the knocks and keep the running copy from listening.
class InstanceLock : public QObject
{
    Q_OBJECT
public:
    static inline const QString lockFileName = QStringLiteral("instance.lock");

    enum class Outcome {
        Held, // this process holds the folder
        HeldElsewhere, // a running copy on this computer holds it
        HeldOnAnotherComputer, // the lock names another computer (holderComputer()), whose copy cannot be checked
        Unlockable, // no lock could be made (a read-only folder, say): the program runs unguarded
    };

    explicit InstanceLock(const QString &dataFolder, QObject *parent = nullptr);
    ~InstanceLock() override;

    // Takes the folder, or finds who holds it. Held: later starts are
    // listened for from here on. Never waits.
    Outcome acquire();

    // After HeldOnAnotherComputer, once the photographer chose to open here
    // anyway: removes the lock that was named, never another, and takes the
    // folder. Held; HeldElsewhere when another copy holds it by now (a copy on
    // this computer keeps its lock); Unlockable as from acquire(). Never
    // waits.
    Outcome takeOver();

    // The computer named by the lock that acquire() found it could not check.
    QString holderComputer() const;

    // A later start: asks the running copy to bring its window forward, then
    // calls done on this thread (also when nobody answered within a second).
    void knock(std::function<void()> done);

    QString lockPath() const;
    // Where the running copy listens: a socket named after the data folder in
    // this user's private folder, which is made when missing. A failure says
    // why there is no such folder; then no start is heard.
    Result<QString> socketPath() const;

signals:
    // Another start on the same folder asked for the window.
    void anotherStartKnocked();

private:
    void listen();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    // The holder acquire() could not check, as its lock named it.
    qint64 m_holderPid = 0;
    QString m_holderComputer;
};
