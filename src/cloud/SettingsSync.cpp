#include "SettingsSync.h"

#include "AuthManager.h"
#include "ErrorReport.h"
#include "TextTools.h"

#include "model/SystemLog.h"
#include "platform/Preferences.h"
#include "store/StoragePaths.h"

#include <QSysInfo>

#include <algorithm>

namespace {

void call(const SettingsSync::Done &done)
{
    if (done)
        done();
}

const QString canceledText = QStringLiteral("Operation canceled");

// "frames/oak.jpg" of "<account>/frames/oak.jpg".
QString keyInAccount(const QString &key)
{
    return key.section(QLatin1Char('/'), 1);
}

// The storage's answer that it has no such file, which holds until a newer push.
bool cloudLacks(int status)
{
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

} // namespace

SettingsSync::SettingsSync(Services services, QObject *parent)
    : StudioSync(parent)
    , m_store(services.store)
    , m_backend(services.backend)
    , m_auth(services.auth)
    , m_preferences(services.preferences)
    , m_now(std::move(services.now))
    , m_pushTimer(services.pushTimer ? std::move(services.pushTimer) : std::make_unique<QtPushTimer>())
    , m_uploads(m_store.environment().paths.libraryFolder())
{
    m_lastKnownData = encode(m_store.syncPayload());
    // A save of the session alone then leaves the studio data unencoded.
    for (auto changed : { &ContentStore::settingsChanged, &ContentStore::framesChanged, &ContentStore::customLayoutsChanged })
        connect(&m_store, changed, this, [this] {
            if (!m_isApplyingRemote)
                m_studioDataChanged = true;
        });
    m_takeRowFirst = m_store.globalsSetAsideAtLoad();
    m_store.setOnGlobalsSaved([guard = QPointer<SettingsSync>(this)](SavedFiles) {
        if (guard)
            guard->noteLocalChange();
    });
    connect(&m_auth, &AuthManager::stateChanged, this, &SettingsSync::accountChanged);
}

SettingsSync::~SettingsSync()
{
    m_pushTimer->stop();
}

QDateTime SettingsSync::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

void SettingsSync::setRowID(const QString &rowID)
{
    m_rowID = rowID;
}

void SettingsSync::setStatus(const SyncStatus &status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

bool SettingsSync::canReachRow() const
{
    return m_auth.hasLiveSession();
}

void SettingsSync::accountChanged()
{
    if (m_auth.state() == AuthManager::State::authenticated)
        return;
    // Signed out: nothing more goes to the old account's row.
    cancelPush();
    m_rowID = defaultRowID;
    setStatus({});
}

QObject *SettingsSync::beginRun(const Done &done)
{
    if (!canReachRow()) {
        setStatus({});
        call(done);
        return nullptr;
    }
    setStatus({ SyncStatus::Kind::syncing, {}, {} });
    return new QObject(this);
}

void SettingsSync::finish(QObject *run, const Result<void> &outcome, const Done &done)
{
    if (!outcome)
        setStatus({ SyncStatus::Kind::error, {}, statusText(outcome.error()) });
    else
        setStatus({ SyncStatus::Kind::synced, now(), {} });
    if (m_pushRun == run)
        m_pushRun = nullptr;
    run->deleteLater();
    call(done);
}

// ---- the local change time ---------------------------------------------------

std::optional<QDateTime> SettingsSync::localModifiedAt() const
{
    return parseTimestamp(m_preferences.stringValue(localModifiedKey));
}

void SettingsSync::storeStamp(const QDateTime &time)
{
    m_preferences.setValue(localModifiedKey, formatTimestamp(time));
    m_preferences.sync();
}

// ---- local changes and the debounced push ----------------------------------

void SettingsSync::noteLocalChange()
{
    if (m_isApplyingRemote || !std::exchange(m_studioDataChanged, false))
        return;
    const QByteArray bytes = encode(m_store.syncPayload());
    if (bytes == m_lastKnownData)
        return;
    m_lastKnownData = bytes;
    ++m_notedChanges;
    storeStamp(now());
    schedulePush();
}

void SettingsSync::schedulePush()
{
    if (m_pushRun) {
        // A push already sending is dropped with its request; the new one follows.
        delete m_pushRun;
        setStatus({ SyncStatus::Kind::error, {}, canceledText });
    }
    m_pushTimer->start(pushDelay, [guard = QPointer<SettingsSync>(this)] {
        if (guard)
            guard->pushWithStatus();
    });
}

void SettingsSync::cancelPush()
{
    m_pushTimer->stop();
    delete m_pushRun;
}

void SettingsSync::pushWithStatus()
{
    // Signed out, the change stays stamped; the sync after the next sign-in sends it.
    QObject *run = beginRun({});
    if (!run)
        return;
    m_pushRun = run;
    const ErrorThen end = [this, run](const Result<void> &outcome) { finish(run, outcome, {}); };
    // Until the account's row has been taken, a change goes through a whole
    // sync: the row, when there is one, wins over the stand-in data.
    if (m_takeRowFirst)
        return reconcile(run, end);
    push(run, end);
}

// ---- the three runs ------------------------------------------------------------

void SettingsSync::sync(Done done)
{
    QObject *run = beginRun(done);
    if (!run)
        return;
    reconcile(run, [this, run, done](const Result<void> &outcome) { finish(run, outcome, done); });
}

void SettingsSync::reconcile(QObject *run, ErrorThen then)
{
    fetchRemote(run, [this, run, then](const Result<std::optional<Remote>> &fetched) {
        if (!fetched)
            return then(Failure { fetched.error() });
        const std::optional<Remote> &remote = *fetched;
        // The first sync after a load that set aside an unreadable file has
        // run once it went through: from then on the stamps count again.
        auto end = [this, then](const Result<void> &outcome) {
            if (outcome)
                m_takeRowFirst = false;
            then(outcome);
        };
        if (!remote)
            return push(run, end);
        const std::optional<QDateTime> local = localModifiedAt();
        // Data that only stands in for an unreadable file is older than any
        // row, whatever its stamp says.
        if (m_takeRowFirst || !local || remote->updatedAt > *local) {
            return downloadAndApply(*remote, run, end);
        }
        if (*local > remote->updatedAt)
            return push(run, end);
        // Equal: the same data on both sides. Frames and rooms kept while
        // their files had not arrived get another try.
        std::vector<AssetRef> kept = assetsOf(m_store.syncPayload());
        std::erase_if(kept, [](const AssetRef &a) {
            const QString folder = a.key.section(QLatin1Char('/'), -2, -2);
            return folder != QLatin1String("frames") && folder != QLatin1String("rooms");
        });
        downloadAssets(std::move(kept), *remote, run, end);
    });
}

void SettingsSync::forceUpload(Done done)
{
    QObject *run = beginRun(done);
    if (!run)
        return;
    const Payload payload = m_store.syncPayload();
    const quint64 changes = m_notedChanges;
    // Forced, every file goes: the user doubts what the cloud holds.
    uploadPayloadAssets(payload, false, run, [this, run, payload, changes, done](const Result<FileList> &uploaded) {
        if (!uploaded)
            return finish(run, Failure { uploaded.error() }, done);
        const QDateTime stamp = now();
        pushRow(payload, stamp, *uploaded, run, [this, run, payload, changes, stamp, done](const Result<void> &pushed) {
            if (pushed) {
                keepAsReference(payload, changes);
                storeStamp(stamp);
                m_takeRowFirst = false; // the user chose this computer's copy
            }
            finish(run, pushed, done);
        });
    });
}

void SettingsSync::forceDownload(Done done)
{
    QObject *run = beginRun(done);
    if (!run)
        return;
    fetchRemote(run, [this, run, done](const Result<std::optional<Remote>> &fetched) {
        if (!fetched)
            return finish(run, Failure { fetched.error() }, done);
        if (!*fetched)
            return finish(run, {}, done);
        downloadAndApply(**fetched, run, [this, run, done](const Result<void> &outcome) {
            if (outcome)
                m_takeRowFirst = false;
            finish(run, outcome, done);
        });
    });
}

// ---- steps ---------------------------------------------------------------------------

void SettingsSync::send(std::function<BackendRequest()> build, QObject *run, std::function<void(const BackendReply &)> then)
{
    m_auth.sendAuthorized(std::move(build), run, std::move(then));
}

void SettingsSync::fetchRemote(QObject *run, std::function<void(const Result<std::optional<Remote>> &)> then)
{
    send([this] { return fetchRequest(); }, run,
        [then](const BackendReply &reply) {
            if (const Result<void> checked = checkResponse(reply); !checked)
                return then(Failure { checked.error() });
            try {
                then(readRemote(reply.body));
            } catch (const std::exception &e) {
                then(Failure { QString::fromUtf8(e.what()) });
            }
        });
}

void SettingsSync::downloadAssets(std::vector<AssetRef> assets, const Remote &remote, QObject *run, ErrorThen then)
{
    std::vector<QString> paths;
    paths.reserve(assets.size());
    for (const AssetRef &asset : assets)
        paths.push_back(asset.localPath);
    // Which files are here is asked on the studio files' worker: the main thread never waits for the disk.
    m_uploads.whichExist(std::move(paths),
        [this, assets = std::move(assets), files = remote.files, updatedAt = remote.updatedAt, guard = QPointer<QObject>(run),
            then](const std::vector<bool> &here) {
            if (!guard)
                return; // the run was cancelled meanwhile
            NotInCloud known = notInCloud();
            if (known.updatedAt != updatedAt)
                known = { updatedAt, {} }; // a newer push may have brought them
            auto missing = std::make_shared<std::vector<MissingAsset>>();
            auto wanted = std::make_shared<std::vector<Download>>();
            auto listed = [&](const AssetRef &a) {
                return std::any_of(wanted->begin(), wanted->end(), [&](const Download &w) { return w.asset.key == a.key; })
                    || std::any_of(missing->begin(), missing->end(), [&](const MissingAsset &m) { return m.key == a.key; });
            };
            for (std::size_t i = 0; i < assets.size(); ++i) {
                const AssetRef &asset = assets[i];
                if (here[i] || listed(asset))
                    continue;
                // Only what the cloud can hold: a file the pushing computer had,
                // and not one the cloud did not have when asked since that push.
                std::optional<StudioUploadRecord::Entry> entry;
                if (files) {
                    if (const auto it = files->find(keyInAccount(asset.key)); it != files->end())
                        entry = it->second;
                }
                if ((files && !entry) || known.keys.contains(asset.key))
                    missing->push_back({ asset.key, 0 });
                else
                    wanted->push_back({ asset, entry });
            }
            downloadNext(wanted, 0, missing, guard, [this, missing, known, then](const Result<void> &outcome) {
                NotInCloud after = known;
                for (const MissingAsset &each : *missing) {
                    if (cloudLacks(each.status))
                        after.keys << each.key;
                }
                if (const NotInCloud stored = notInCloud(); after != stored && !(after.keys.isEmpty() && stored.keys.isEmpty()))
                    rememberNotInCloud(after);
                // A fresh computer may lack many files in the cloud: one line, not one per file.
                if (const QString line = missingAssetsLine(*missing); !line.isEmpty())
                    systemlog::logSystem(line);
                then(outcome);
            });
        });
}

void SettingsSync::downloadNext(std::shared_ptr<const std::vector<Download>> downloads, std::size_t index,
    std::shared_ptr<std::vector<MissingAsset>> missing, QObject *run, ErrorThen then)
{
    if (index >= downloads->size())
        return then({});
    const Download download = (*downloads)[index];
    send([this, download] { return downloadRequest(download.asset, download.listed); }, run,
        [this, downloads, index, missing, run, then, download](const BackendReply &reply) {
            switch (reply.outcome) {
            case BackendReply::Outcome::noAnswer:
            case BackendReply::Outcome::refused:
                return then(Failure { reply.error });
            case BackendReply::Outcome::notHttp:
                break;
            case BackendReply::Outcome::answered:
                if (reply.status == 401)
                    return then(checkResponse(reply));
                if (reply.status != 200) {
                    missing->push_back({ download.asset.key, reply.status });
                    break;
                }
                // The cloud holds these bytes under their digest: a push does not send them back.
                if (download.listed) {
                    m_uploads.noteDownloaded(
                        download.asset.key.section(QLatin1Char('/'), 0, 0), download.asset.key, reply.body, *download.listed);
                }
                // Written on the studio files' worker, so the main thread never
                // waits for the disk, and only when no file has arrived there
                // meanwhile; the next file is fetched once it is done.
                return m_uploads.writeDownloaded(download.asset.localPath, reply.body,
                    [this, downloads, index, missing, guard = QPointer<QObject>(run), then](const Result<void> &written) {
                        if (!guard)
                            return; // the run was cancelled while the file was written
                        if (!written)
                            return then(written);
                        downloadNext(downloads, index + 1, missing, guard, then);
                    });
            }
            downloadNext(downloads, index + 1, missing, run, then);
        });
}

SettingsSync::NotInCloud SettingsSync::notInCloud() const
{
    try {
        const Json j = jsonkit::parseJson(m_preferences.stringValue(notInCloudKey).toUtf8());
        const std::optional<QString> stamp = texttools::textAt(j, "updatedAt");
        const std::optional<QDateTime> updatedAt = stamp ? parseTimestamp(*stamp) : std::nullopt;
        const auto keys = j.find("keys");
        if (!updatedAt || keys == j.end() || !keys->is_array())
            return {};
        NotInCloud known { *updatedAt, {} };
        for (const Json &key : *keys) {
            if (key.is_string())
                known.keys << QString::fromStdString(key.get<std::string>());
        }
        return known;
    } catch (const std::exception &) {
        return {};
    }
}

void SettingsSync::rememberNotInCloud(const NotInCloud &known)
{
    Json keys = Json::array();
    for (const QString &key : known.keys)
        keys.push_back(key.toStdString());
    const Json j = ObjectWriter().put("updatedAt", formatTimestamp(known.updatedAt)).putJson("keys", keys).done();
    m_preferences.setValue(notInCloudKey, QString::fromUtf8(jsonkit::dumpJson(j)));
}

void SettingsSync::downloadAndApply(const Remote &remote, QObject *run, ErrorThen then)
{
    // A failed download leaves the row's data unapplied and the stamp as it
    // was, so the next sync tries again.
    downloadAssets(assetsOf(remote.payload), remote, run, [this, remote, then](const Result<void> &downloaded) {
        if (downloaded)
            applyRemote(remote);
        then(downloaded);
    });
}

void SettingsSync::applyRemote(const Remote &remote)
{
    m_isApplyingRemote = true;
    m_store.applySyncPayload(remote.payload);
    m_lastKnownData = encode(m_store.syncPayload());
    ++m_notedChanges;
    m_studioDataChanged = false;
    storeStamp(remote.updatedAt);
    m_isApplyingRemote = false;
}

void SettingsSync::push(QObject *run, ErrorThen then)
{
    // What this account's record has the cloud holding is there still: the
    // keys carry the bytes' digest, and no other computer's upload replaces them.
    const Payload payload = m_store.syncPayload();
    const quint64 changes = m_notedChanges;
    uploadPayloadAssets(payload, true, run, [this, run, payload, changes, then](const Result<FileList> &uploaded) {
        if (!uploaded)
            return then(Failure { uploaded.error() });
        const std::optional<QDateTime> local = localModifiedAt();
        const QDateTime stamp = local ? *local : now();
        pushRow(payload, stamp, *uploaded, run, [this, payload, changes, stamp, local, then](const Result<void> &pushed) {
            if (pushed) {
                keepAsReference(payload, changes);
                if (!local)
                    storeStamp(stamp);
            }
            then(pushed);
        });
    });
}

void SettingsSync::keepAsReference(const Payload &pushed, quint64 changesAtSnapshot)
{
    // A change noted while the push was under way is newer than what it sent.
    if (m_notedChanges == changesAtSnapshot)
        m_lastKnownData = encode(pushed);
}

void SettingsSync::uploadPayloadAssets(const Payload &payload, bool onlyChanged, QObject *run, UploadThen then)
{
    uploadAssets(
        std::make_shared<UploadPass>(UploadPass { assetsOf(payload), m_rowID, onlyChanged, {} }), 0, run, std::move(then));
}

void SettingsSync::uploadAssets(std::shared_ptr<UploadPass> pass, std::size_t index, QObject *run, UploadThen then)
{
    if (index >= pass->assets.size())
        return then(pass->had);
    const AssetRef &asset = pass->assets[index];
    m_uploads.check(pass->account, asset.key, asset.localPath, pass->onlyChanged,
        [this, pass, index, guard = QPointer<QObject>(run), then](const StudioUploads::Check &check) {
            if (!guard)
                return; // the run was cancelled while the file was read
            QObject *live = guard;
            const AssetRef asset = pass->assets[index];
            switch (check.outcome) {
            case StudioUploads::Check::Outcome::failed:
                return then(Failure { check.error });
            case StudioUploads::Check::Outcome::missing:
                return uploadAssets(pass, index + 1, live, then);
            case StudioUploads::Check::Outcome::unchanged:
                pass->had[keyInAccount(asset.key)] = check.entry;
                return uploadAssets(pass, index + 1, live, then);
            case StudioUploads::Check::Outcome::upload:
                break;
            }
            send([this, asset, bytes = check.bytes, entry = check.entry] { return uploadRequest(asset, bytes, entry); }, live,
                [this, pass, index, live, then, entry = check.entry](const BackendReply &reply) {
                    if (const Result<void> checked = checkResponse(reply); !checked)
                        return then(Failure { checked.error() });
                    const QString &key = pass->assets[index].key;
                    m_uploads.noteUploaded(pass->account, key, entry);
                    pass->had[keyInAccount(key)] = entry;
                    uploadAssets(pass, index + 1, live, then);
                });
        });
}

void SettingsSync::pushRow(const Payload &payload, const QDateTime &stamp, const FileList &files, QObject *run, ErrorThen then)
{
    send([this, payload, stamp, files] { return rowWriteRequest(payload, stamp, files); }, run,
        [then](const BackendReply &reply) { then(checkResponse(reply)); });
}

std::vector<SettingsSync::AssetRef> SettingsSync::assetsOf(const Payload &payload) const
{
    return collectAssets(payload, m_store.environment().paths, m_rowID);
}

// ---- requests ----------------------------------------------------------------------

BackendRequest SettingsSync::fetchRequest() const
{
    return m_backend.readRow(table, m_rowID, QStringLiteral("data,updated_at"));
}

BackendRequest SettingsSync::rowWriteRequest(const Payload &payload, const QDateTime &stamp, const FileList &files) const
{
    const QByteArray encoded = encode(payload);
    if (encoded.isEmpty())
        return BackendRequest { "POST", {}, {}, QStringLiteral("The studio data could not be encoded.") };
    Json data = jsonkit::parseJson(encoded);
    data[filesKey] = StudioUploadRecord::filesToJson(files);
    const Json row = ObjectWriter()
                         .put("id", m_rowID)
                         .putJson("data", data)
                         .put("updated_at", formatTimestamp(stamp))
                         .put("updated_by", ErrorReport::deviceName(QSysInfo::machineHostName()))
                         .done();
    return m_backend.upsertRow(table, row);
}

BackendRequest SettingsSync::uploadRequest(
    const AssetRef &asset, const QByteArray &bytes, const StudioUploadRecord::Entry &entry) const
{
    return m_backend.uploadObject(bucket, objectKey(asset.key, entry.sha256), bytes, asset.mime);
}

BackendRequest SettingsSync::downloadRequest(const AssetRef &asset, const std::optional<StudioUploadRecord::Entry> &listed) const
{
    return m_backend.readObject(bucket, listed ? objectKey(asset.key, listed->sha256) : asset.key);
}
