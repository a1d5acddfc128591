/*
 * Builds one studio computer for a test inside its own temporary folder: storage paths,
 * preferences, a token file, the auth manager, the content store and a settings sync, and every
 * one of these that takes a clock reads the clock member the test sets. The helpers turn
 * callback-style operations into blocking calls by spinning the Qt event loop with QTest::qWaitFor
 * for up to 30 seconds, returning false on a timeout. makeSync builds the sync and restartSync
 * rebuilds it over the same row. The auth hook points the sync at the signed-in user's row.
 */
#include "StudioComputer.h"

#include "store/StoreEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Hands op a done callback that sets a local flag, then processes events until the flag is set; a
// false return means 30,000 ms passed first.
bool waitFor(const std::function<void(std::function<void()>)> &op)
{
    bool finished = false;
    op([&finished] { finished = true; });
    return QTest::qWaitFor([&] { return finished; }, 30'000);
}

} // namespace

StudioComputer::StudioComputer(BackendClient &backend, const QByteArray &globalsAtStart)
    : m_backend(&backend)
{
    // Both storage roots sit inside this computer's temporary folder, so two computers in one test
    // never share files.
    paths = std::make_unique<StoragePaths>(dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("Documents")));
    // Written before the ContentStore is made at the next steps, so the store loads these bytes
    // instead of creating its own globals.
    if (!globalsAtStart.isEmpty())
        makeFile(QFileInfo(paths->globalsFile()).absolutePath(), QFileInfo(paths->globalsFile()).fileName(), globalsAtStart);
    prefs = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
    tokens = std::make_unique<FileTokenStore>(dir.filePath(QStringLiteral("tokens.json")));
    auth = std::make_unique<AuthManager>(backend, *prefs, *tokens);
    // The store's time comes from the clock member, so any time it records is the test's time.
    store = std::make_unique<ContentStore>(
        StoreEnvironment { *paths, *prefs, {}, [] { return std::vector<quint32> {}; }, [this] { return clock; } });
    // The built-in album colours name textures that no test puts into the
    // cloud; without them a download run is a few requests, not sixty.
    AppSettings s = store->settings();
    for (AlbumColour &colour : s.albumColours)
        colour.texture.clear();
    for (AlbumColour &colour : s.ribbonColours)
        colour.texture.clear();
    store->setSettings(s);
    // Saved before makeSync, so the sync starts from settings whose colours name no textures.
    store->saveGlobals();
    makeSync(backend);
    // The hook reads the sync member when it runs, so it also reaches a sync rebuilt by
    // restartSync.
    auth->setOnAuthenticated([this](const UserProfile &profile) { sync->setRowID(profile.id); });
}

void StudioComputer::makeSync(BackendClient &backend)
{
    // The raw timer pointer is taken before the unique_ptr moves into the sync; it stays valid
    // only while that sync lives.
    auto manual = std::make_unique<ManualPushTimer>([this] { return clock; });
    timer = manual.get();
    sync = std::make_unique<SettingsSync>(
        SettingsSync::Services { *store, backend, *auth, *prefs, [this] { return clock; }, std::move(manual) });
}

bool StudioComputer::restartSync(const std::function<void()> &whileStopped)
{
    // On a timeout the old sync is left running and untouched.
    if (!QTest::qWaitFor([&] { return !sync->recordingUploads(); }, 30'000))
        return false;
    // Kept because the new sync starts without a row and the auth hook fires only on a sign-in or
    // sign-up.
    const QString rowID = sync->rowID();
    sync.reset();
    if (whileStopped)
        whileStopped();
    makeSync(*m_backend);
    sync->setRowID(rowID);
    return true;
}

StudioComputer::~StudioComputer()
{
    sync.reset();
    store.reset();
}

bool StudioComputer::signUp(const QString &email)
{
    return waitFor([&](auto done) {
        auth->signUp(
            QStringLiteral("Ann"), QStringLiteral("Lee"), email, QStringLiteral("Studio"), QStringLiteral("pw-123456"), done);
    }) && auth->hasLiveSession();
}

bool StudioComputer::signIn(const QString &email)
{
    return waitFor([&](auto done) { auth->signIn(email, QStringLiteral("pw-123456"), done); }) && auth->hasLiveSession();
}

// Calls the member function on the current sync, so a sync rebuilt by restartSync is used.
bool StudioComputer::run(void (SettingsSync::*operation)(SettingsSync::Done))
{
    return waitFor([&](auto done) { (sync.get()->*operation)(done); });
}

bool StudioComputer::firePush()
{
    // False when no push is scheduled, for example after a change that starts no sync.
    if (!timer->isActive())
        return false;
    // Moving the clock to the deadline is what makes fireIfDue see the push as due.
    clock = timer->deadline();
    if (!timer->fireIfDue())
        return false;
    return QTest::qWaitFor([&] { return sync->status().kind != SyncStatus::Kind::syncing; }, 30'000);
}

QString StudioComputer::makeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    QFile file(path);
    // An open failure is not reported; the path is returned either way.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void StudioComputer::setCompany(const QString &name)
{
    AppSettings s = store->settings();
    s.companyName = name;
    store->setSettings(s);
    store->persist();
}

QStringList StudioComputer::allFiles() const
{
    QStringList out;
    // Hidden and system files are listed as well, and subfolders are walked.
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

bool StudioComputer::writeRowAsOlderVersions(const QDateTime &stamp)
{
    // The row carries only the payload with the given stamp and an "older" writer, and no list of
    // files.
    const Json row = ObjectWriter()
                         .put("id", sync->rowID())
                         .putJson("data", jsonkit::parseJson(SettingsSync::encode(store->syncPayload())))
                         .put("updated_at", SettingsSync::formatTimestamp(stamp))
                         .put("updated_by", QStringLiteral("older"))
                         .done();
    BackendRequest request = m_backend->upsertRow(SettingsSync::table, row);
    auth->applyAuthHeaders(request);
    std::optional<BackendReply> answer;
    m_backend->send(request, store.get(), [&](const BackendReply &reply) { answer = reply; });
    // False both on a 30-second timeout and on a reply that fails its check.
    return QTest::qWaitFor([&] { return answer.has_value(); }, 30'000) && answer->check().ok();
}

QByteArray StudioComputer::read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
