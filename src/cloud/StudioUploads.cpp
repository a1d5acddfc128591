#include "StudioUploads.h"

#include "model/SystemLog.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A record write is small; one under way at quit gets this long to land.
constexpr std::chrono::milliseconds writeEndsWithin { 2000 };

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
        QDir().mkpath(QFileInfo(path).absolutePath());
        const Result<void> written = atomicfile::writeFileAtomically(path, bytes);
        return DetachableWorkers::Reply { [then, written] { then(written); }, {} };
    });
}

void StudioUploads::noteUploaded(const QString &account, const QString &key, const StudioUploadRecord::Entry &entry)
{
    ++m_writes;
    m_worker.start([this, state = m_state, account, key, entry] {
        StudioUploadRecord &record = state->recordOf(account);
        record.note(key, entry);
        // An account without a record file is remembered in memory only.
        if (const QString path = state->path(); !path.isEmpty()) {
            QDir().mkpath(state->folder);
            if (const Result<void> written = atomicfile::writeFileAtomically(path, record.toJson(account)); !written)
                systemlog::logFailure(QStringLiteral("saving the record of studio uploads"), written.error());
        }
        return DetachableWorkers::Reply { [this] { --m_writes; }, {} };
    });
}
