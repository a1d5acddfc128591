#pragma once

#include "StudioUploadRecord.h"

#include "model/Result.h"
#include "platform/DetachableWorkers.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Decides which studio files a push sends, from each account's record of what
// it knows the cloud to hold ("studio-uploads-<account>.json" in the given
// folder). Studio files are read, hashed, and the record read and written
// (atomically) on one worker thread, one job after another, so the main
// thread never waits for the disk. The record of the account last asked for
// is kept in memory there; a missing or unreadable file, or one of another
// account, counts as an empty record: every file goes. The same worker says
// which studio files are here and writes the downloaded ones.
//
// Main thread only; answers come back on the main thread, and never after
// this object has gone.
class StudioUploads
{
public:
    struct Check
    {
        enum class Outcome {
            missing, // no file at the path: nothing to send
            failed, // the file could not be read: error says why
            unchanged, // the account's record has the cloud holding these bytes under the key
            upload, // bytes go, and entry is noted once they went
        };
        Outcome outcome = Outcome::missing;
        QByteArray bytes;
        StudioUploadRecord::Entry entry;
        QString error;
    };

    explicit StudioUploads(QString folder);
    ~StudioUploads();
    StudioUploads(const StudioUploads &) = delete;
    StudioUploads &operator=(const StudioUploads &) = delete;

    // Reads the file at path and answers whether it goes to key. With
    // onlyChanged false it goes whatever the record says.
    void check(
        const QString &account, const QString &key, const QString &path, bool onlyChanged, std::function<void(Check)> then);
    // Records an upload that succeeded and writes the account's record.
    void noteUploaded(const QString &account, const QString &key, const StudioUploadRecord::Entry &entry);
    // Records a download from the cloud's key for listed's digest as held
    // there, when the bytes that came are the listed ones, and writes the
    // account's record: a file just fetched is not sent back. The bytes are
    // hashed on the worker; checks queued after it see the entry.
    void noteDownloaded(
        const QString &account, const QString &key, const QByteArray &bytes, const StudioUploadRecord::Entry &listed);
    // Which of the paths are taken (by a file, a folder or a link, leading
    // anywhere or nowhere), in their order.
    void whichExist(std::vector<QString> paths, std::function<void(const std::vector<bool> &)> then);
    // Writes a downloaded studio file at path (its folder made first) after
    // the worker's earlier jobs, unless the path is taken by then: a file
    // that arrived meanwhile (an import) is never replaced, and the download
    // then counts as done. Then hears how it went.
    void writeDownloaded(const QString &path, const QByteArray &bytes, std::function<void(const Result<void> &)> then);
    // A record write is queued or under way.
    bool writing() const { return m_writes > 0; }

private:
    struct State;

    std::shared_ptr<State> m_state; // the worker's; only its jobs touch it
    int m_writes = 0;
    QObject m_receiver; // answers arrive here: gone with this object
    DetachableWorkers m_worker;
};
