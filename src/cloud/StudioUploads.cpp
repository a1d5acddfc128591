#include "StudioUploads.h"

#include "model/SystemLog.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// A record write is small; one under way at quit gets this long to land.
constexpr std::chrono::milliseconds writeEndsWithin { 2000 };

bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Puts bytes at path unless the path is taken. The complete file gets the
// name by a hard link, which fails when the name is taken, so a file that
// lands there at any moment (an import on the store's copy thread) stays.
Result<void> writeUnlessTaken(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    AtomicFile file(path, QStringLiteral("download"), AtomicFile::Permissions::keepOrDefault, AtomicFile::Links::replace);
    if (const Result<void> opened = file.open(); !opened)
        return opened;
    file.device().write(bytes);
    // On the disk before it has a name: a power cut never leaves a short file
    // there, which no later sync would replace. The name itself is not
    // flushed; lost, the next sync fetches the file again.
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        file.discard();
        return Failure { QString::fromLocal8Bit(std::strerror(error)) };
    }
    if (const Result<void> written = file.finishWriting(); !written)
        return written;
    const QByteArray temporary = QFile::encodeName(file.temporaryPath());
    if (::link(temporary.constData(), QFile::encodeName(path).constData()) == 0 || errno == EEXIST) {
        file.discard();
        return {};
    }
    // A file system without hard links: the check comes right before the rename.
    if (taken(path)) {
        file.discard();
        return {};
    }
    return file.commit();
}

} // namespace

struct StudioUploads::State
{
    QString folder;
    QString account; // whose record is loaded
    bool loaded = false;
    StudioUploadRecord record;

    QString path() const
    {
        const QString name = StudioUploadRecord::fileName(account);
        return name.isEmpty() ? QString() : QDir(folder).filePath(name);
    }

    // Writes the loaded record; an account without a record file is remembered in memory only.
    void save() const
    {
        if (const QString file = path(); !file.isEmpty()) {
            QDir().mkpath(folder);
            if (const Result<void> written = atomicfile::writeFileAtomically(file, record.toJson(account)); !written)
                systemlog::logFailure(QStringLiteral("saving the record of studio uploads"), written.error());
        }
    }

    StudioUploadRecord &recordOf(const QString &who)
    {
        if (loaded && who == account)
            return record;
        account = who;
        loaded = true;
        QFile file(path());
        const bool readable = !file.fileName().isEmpty() && file.open(QIODevice::ReadOnly);
        record = readable ? StudioUploadRecord::fromJson(file.readAll(), account) : StudioUploadRecord();
        return record;
    }
};

StudioUploads::StudioUploads(QString folder)
    : m_state(std::make_shared<State>())
    , m_worker(&m_receiver, 1, writeEndsWithin)
{
    m_state->folder = std::move(folder);
}

StudioUploads::~StudioUploads() = default;

void StudioUploads::check(
    const QString &account, const QString &key, const QString &path, bool onlyChanged, std::function<void(Check)> then)
{
    m_worker.start([state = m_state, account, key, path, onlyChanged, then = std::move(then)] {
        Check check;
        QFile file(path);
        if (!QFileInfo::exists(path)) {
            check.outcome = Check::Outcome::missing;
        } else if (!file.open(QIODevice::ReadOnly)) {
            check.outcome = Check::Outcome::failed;
            check.error = file.errorString();
        } else {
            check.bytes = file.readAll();
            check.entry = StudioUploadRecord::entryOf(check.bytes);
            const bool sent = onlyChanged && state->recordOf(account).holds(key, check.entry);
            check.outcome = sent ? Check::Outcome::unchanged : Check::Outcome::upload;
            if (sent)
                check.bytes.clear();
        }
        return DetachableWorkers::Reply { [then, check] { then(check); }, {} };
    });
}

void StudioUploads::writeDownloaded(const QString &path, const QByteArray &bytes, std::function<void(const Result<void> &)> then)
{
    m_worker.start([path, bytes, then = std::move(then)] {
        const Result<void> written = writeUnlessTaken(path, bytes);
        return DetachableWorkers::Reply { [then, written] { then(written); }, {} };
    });
}

void StudioUploads::whichExist(std::vector<QString> paths, std::function<void(const std::vector<bool> &)> then)
{
    m_worker.start([paths = std::move(paths), then = std::move(then)] {
        std::vector<bool> found;
        found.reserve(paths.size());
        for (const QString &path : paths)
            found.push_back(taken(path));
        return DetachableWorkers::Reply { [then, found] { then(found); }, {} };
    });
}

void StudioUploads::noteDownloaded(
    const QString &account, const QString &key, const QByteArray &bytes, const StudioUploadRecord::Entry &listed)
{
    ++m_writes;
    m_worker.start([this, state = m_state, account, key, bytes, listed] {
        if (StudioUploadRecord::entryOf(bytes) == listed) {
            state->recordOf(account).note(key, listed);
            state->save();
        }
        return DetachableWorkers::Reply { [this] { --m_writes; }, {} };
    });
}

void StudioUploads::noteUploaded(const QString &account, const QString &key, const StudioUploadRecord::Entry &entry)
{
    ++m_writes;
    m_worker.start([this, state = m_state, account, key, entry] {
        state->recordOf(account).note(key, entry);
        state->save();
        return DetachableWorkers::Reply { [this] { --m_writes; }, {} };
    });
}
