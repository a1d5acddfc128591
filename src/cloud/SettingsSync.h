#pragma once

#include "BackendClient.h"
#include "PushTimer.h"
#include "StudioSync.h"
#include "StudioUploads.h"

#include "model/Result.h"
#include "store/ContentStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AuthManager;
class Preferences;
class StoragePaths;

// Keeps the studio data (settings, frames, custom layouts) and the studio
// files they name the same on every computer signed in to one account: one
// row of "kestovaviewer_settings" whose id is the account's id, and the
// account's folder of the "kestovaviewer-assets" bucket. The whole payload
// goes one way, last writer wins: the side whose change is newer replaces the
// other. Local changes arrive through the store's after-save callback and are
// pushed 2 seconds after the last of a burst; a save that follows no change of
// the studio data (settings, frames, layouts) costs nothing.
//
// Every push leaves the cloud holding this computer's studio files. The cloud
// keeps each file's bytes under a key that carries their digest
// (objectKey), so no upload of another computer, landed or half done, ever
// replaces them. The row lists the files its computer had, with their size
// and digest ("studioFilesByDigest" beside the payload in "data"; versions
// that do not write it read the payload as before). A push sends a file
// unless this account's record has the cloud holding these bytes already (see
// StudioUploads): it uploaded them, or downloaded them from there. A forced
// upload sends them all. A download asks only for the files the row lists,
// under their digests (any the payload names, under their own names, when the
// row lists none), and not again, until a newer push, for one the cloud did
// not have. It never replaces a file that is here.
//
// Every request carries the signed-in user's access token; a 401 answer
// renews the token once and sends the request once more. Nothing runs while
// nobody is signed in with a live session. Main thread only; runs are not
// serialised, each one reports through status() as it goes.
class SettingsSync : public StudioSync
{
    Q_OBJECT
public:
    using Payload = ContentStore::SyncPayload;
    using Done = std::function<void()>;

    static inline const QString localModifiedKey = QStringLiteral("ksv.settings.localModifiedAt");
    // The files the cloud did not have when asked, with the time of the row they were asked for.
    static inline const QString notInCloudKey = QStringLiteral("ksv.settings.notInCloud");
    // The row's list of files, in "data" beside the payload's keys. Rows of
    // versions that kept a file under its own name alone listed them as
    // "studioFiles"; such a list is no guide to the keys by digest.
    static constexpr const char *filesKey = "studioFilesByDigest";
    static inline const QString table = QStringLiteral("kestovaviewer_settings");
    static inline const QString bucket = QStringLiteral("kestovaviewer-assets");
    static inline const QString defaultRowID = QStringLiteral("studio");
    static constexpr std::chrono::milliseconds pushDelay { 2000 };
    static constexpr int statusTextLimit = 80; // characters
    static constexpr int answerTextLimit = BackendReply::answerTextLimit;

    // One studio file to transfer.
    struct AssetRef
    {
        QString localPath; // the file in its folder of the data folder
        QString key; // "<account id>/<prefix>/<file name>"
        QString mime;

        bool operator==(const AssetRef &) const = default;
    };

    // Studio files by key under the account's folder ("frames/oak.jpg").
    using FileList = StudioUploadRecord::Files;

    // One fetched row.
    struct Remote
    {
        Payload payload;
        QDateTime updatedAt;
        // The files its computer had, which the cloud holds; none when the
        // row does not say (an older version wrote it).
        std::optional<FileList> files;
    };

    struct Services
    {
        ContentStore &store;
        BackendClient &backend;
        AuthManager &auth;
        Preferences &preferences;
        // The current time; the system clock when empty.
        std::function<QDateTime()> now;
        // The debounce of local changes; a main-thread timer when null.
        std::unique_ptr<PushTimer> pushTimer;
    };

    // Takes the store's current studio data as the reference copy and
    // installs itself as the store's after-save callback.
    explicit SettingsSync(Services services, QObject *parent = nullptr);
    ~SettingsSync() override;

    SyncStatus status() const override { return m_status; }
    const QString &rowID() const { return m_rowID; }
    void setRowID(const QString &rowID) override;

    void sync() override { sync({}); }
    // Reconciles with the row in the newer direction; done runs at the end.
    void sync(Done done);
    // Makes this computer's copy the row's, whatever the times.
    void forceUpload(Done done);
    void forceUpload() override { forceUpload(Done {}); }
    // Replaces this computer's copy with the row's, whatever the times.
    void forceDownload(Done done);
    void forceDownload() override { forceDownload(Done {}); }

    // The store's after-save callback: stamps and schedules a push when the
    // studio data changed since the reference copy. Only a save after the
    // store announced a change of studio data encodes and compares it.
    void noteLocalChange();
    bool pushPending() const { return m_pushTimer->isActive() || m_pushRun; }
    // A successful upload is still being written to the account's record.
    bool recordingUploads() const { return m_uploads.writing(); }

    // The time of this computer's last change of the studio data (or of the
    // row it took over); none before the first.
    std::optional<QDateTime> localModifiedAt() const;

    // --- pure helpers ---------------------------------------------------------
    // The payload as JSON with every object's keys sorted; empty on failure.
    static QByteArray encode(const Payload &payload);
    // The studio files a payload names, in transfer order, under the account's
    // folder of keys. Names that are not one plain file name are left out
    // (and logged).
    static std::vector<AssetRef> collectAssets(const Payload &payload, const StoragePaths &paths, const QString &scope);
    // A studio file name from another computer that may be used: one plain
    // component, not "." or "..", without "/", "\\", NUL or control characters.
    static bool isSyncableFileName(const QString &name);
    static QString mimeType(const QString &fileName);
    // The storage key of a file's bytes: the digest (64 hex digits) as a
    // folder before the file name, "<account>/frames/<sha256>/oak.jpg" for
    // the file key "<account>/frames/oak.jpg".
    static QString objectKey(const QString &key, const QByteArray &sha256);
    // "2025-03-01T09:30:05.123Z".
    static QString formatTimestamp(const QDateTime &time);
    // Internet date-time with or without fractional seconds, "Z" or a
    // numeric offset; none otherwise.
    static std::optional<QDateTime> parseTimestamp(const QString &text);
    // A file the row names that the storage did not hand out, with the
    // answer's status; 0 when it was not asked for (the row does not list it,
    // or the cloud did not have it when asked since that push).
    struct MissingAsset
    {
        QString key;
        int status = 0;
    };
    // The one log line for the files a sync could not fetch: the count, the
    // statuses and the first key ("frames/a.jpg is not in the cloud (HTTP 404)"
    // for one, "(not uploaded)" for status 0); empty when none is missing.
    static QString missingAssetsLine(const std::vector<MissingAsset> &missing);
    // The first row of a read answer; none when there is no usable row.
    // Throws JsonReadError when the body is no JSON or its data no payload.
    static std::optional<Remote> readRemote(const QByteArray &body);
    // The error of a refused answer, "HTTP <code>: <start of body>"; a
    // success for a status in 200-299 or an answer that is not HTTP.
    static Result<void> checkResponse(const BackendReply &reply);
    // Cut to 80 characters and "…".
    static QString statusText(const QString &description);

    // The requests, as sent (tests check their form).
    BackendRequest fetchRequest() const;
    // files: what this computer had of the files the payload names.
    BackendRequest rowWriteRequest(const Payload &payload, const QDateTime &stamp, const FileList &files) const;
    // Under the key of the bytes' digest (entry: theirs).
    BackendRequest uploadRequest(const AssetRef &asset, const QByteArray &bytes, const StudioUploadRecord::Entry &entry) const;
    // listed: the bytes the row lists for the file, asked for under their
    // digest; none: the file under its own name, as versions before the
    // digests kept it.
    BackendRequest downloadRequest(const AssetRef &asset, const std::optional<StudioUploadRecord::Entry> &listed) const;

private:
    using ErrorThen = std::function<void(const Result<void> &)>;

    QDateTime now() const;
    bool canReachRow() const;
    void setStatus(const SyncStatus &status);
    void finish(QObject *run, const Result<void> &outcome, const Done &done);
    // Starts a run: syncing, or idle and nothing (done called) while nobody
    // is signed in with a live session.
    QObject *beginRun(const Done &done);

    void storeStamp(const QDateTime &time);
    void schedulePush();
    void cancelPush();
    void pushWithStatus();
    void accountChanged();

    // A request with the user's token, renewed once on a 401 answer.
    void send(std::function<BackendRequest()> build, QObject *run, std::function<void(const BackendReply &)> then);
    // Fetches the row and goes the newer way: takes the row, pushes this
    // computer's copy, or fetches the files still missing when both agree.
    void reconcile(QObject *run, ErrorThen then);
    // The row, none when there is no usable one, or why it could not be read.
    void fetchRemote(QObject *run, std::function<void(const Result<std::optional<Remote>> &)> then);
    // Fetches the files not here yet that the remote row's cloud can hold;
    // the ones the cloud lacks are skipped, remembered for that row and
    // logged together in one line at the end.
    void downloadAssets(std::vector<AssetRef> assets, const Remote &remote, QObject *run, ErrorThen then);
    // One file to fetch, with the bytes the row lists for it.
    struct Download
    {
        AssetRef asset;
        std::optional<StudioUploadRecord::Entry> listed;
    };
    void downloadNext(std::shared_ptr<const std::vector<Download>> downloads, std::size_t index,
        std::shared_ptr<std::vector<MissingAsset>> missing, QObject *run, ErrorThen then);
    // The files the cloud answered it lacked, for the row of that time.
    struct NotInCloud
    {
        QDateTime updatedAt;
        QStringList keys;

        bool operator==(const NotInCloud &) const = default;
    };
    NotInCloud notInCloud() const;
    void rememberNotInCloud(const NotInCloud &known);
    void downloadAndApply(const Remote &remote, QObject *run, ErrorThen then);
    void applyRemote(const Remote &remote);
    // Sends this computer's files that the cloud lacks, then its row.
    void push(QObject *run, ErrorThen then);
    // The files of one push or forced upload, under one account's keys.
    struct UploadPass
    {
        std::vector<AssetRef> assets;
        QString account;
        bool onlyChanged = true; // false: every existing file goes
        FileList had; // the files found so far, now in the cloud
    };
    using UploadThen = std::function<void(const Result<FileList> &)>;
    // Sends, one at a time, the pass's files that exist and go (see
    // StudioUploads); then hears which files the pass found.
    void uploadAssets(std::shared_ptr<UploadPass> pass, std::size_t index, QObject *run, UploadThen then);
    void uploadPayloadAssets(const Payload &payload, bool onlyChanged, QObject *run, UploadThen then);
    // Makes the pushed payload the reference copy unless a change was noted
    // since it was taken.
    void keepAsReference(const Payload &pushed, quint64 changesAtSnapshot);
    void pushRow(const Payload &payload, const QDateTime &stamp, const FileList &files, QObject *run, ErrorThen then);
    std::vector<AssetRef> assetsOf(const Payload &payload) const;

    ContentStore &m_store;
    BackendClient &m_backend;
    AuthManager &m_auth;
    Preferences &m_preferences;
    std::function<QDateTime()> m_now;
    std::unique_ptr<PushTimer> m_pushTimer;

    SyncStatus m_status;
    QString m_rowID = defaultRowID;
    bool m_isApplyingRemote = false;
    // Set while the studio data only stands in for a "globals.json" the load
    // set aside: the account's row is taken whatever the stamps say.
    bool m_takeRowFirst = false;
    QByteArray m_lastKnownData;
    quint64 m_notedChanges = 0; // local changes noted and payloads applied
    // Set when the store announces a change of studio data, cleared by the save that follows.
    bool m_studioDataChanged = false;
    StudioUploads m_uploads;
    QPointer<QObject> m_pushRun; // the debounced push while it is sending
};
