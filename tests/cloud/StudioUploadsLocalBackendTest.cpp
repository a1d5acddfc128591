// Which studio files a push sends, counted at the network on their way to the
// local backend program on 127.0.0.1.
#include "RecordingNetwork.h"
#include "StudioCloudFiles.h"
#include "StudioComputer.h"

#include "cloud/StudioUploadRecord.h"
#include "cloud/StudioUploads.h"
#include "localbackend/testing/LocalBackendProcess.h"
#include "model/ImageItem.h"
#include "support/QtPrinters.h"
#include "support/TestFifo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The backend refuses bigger files, so a file can be made to fail its upload.
constexpr int maxObjectBytes = 64;

// The first account: signed up in SetUp and signed into again by AnotherAccountUploadsItsOwnFiles.
const QString kEmail = QStringLiteral("studio@x.test");
// The start of every recorded request line that uploads an object to the bucket; uploads() adds
// the account and a slash after it.
const QString uploadPrefix = QStringLiteral("POST /storage/v1/object/") + SettingsSync::bucket + QLatin1Char('/');

// One local backend process capping objects at maxObjectBytes, a client whose requests all pass
// through m_network, and computer A signed up with m_user as its row.
class StudioUploadsLocalBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_backend.isRunning()) << qPrintable(m_backend.errorString());
        m_a = std::make_unique<StudioComputer>(m_client);
        ASSERT_TRUE(m_a->signUp(kEmail));
        // The row ID was set by the auth hook during signUp.
        m_user = m_a->sync->rowID();
    }

    // A studio with two frames, a room photo, a song and a welcome slide.
    void makeStudio()
    {
        // Every file is far below maxObjectBytes and is named by a frame or a setting below, so
        // the first push uploads all five.
        m_a->makeFile(m_a->paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK");
        m_a->makeFile(m_a->paths->framesFolder(), QStringLiteral("ash.jpg"), "ASH");
        m_a->makeFile(m_a->paths->roomsFolder(), QStringLiteral("lounge.jpg"), "LOUNGE");
        m_a->makeFile(m_a->paths->musicFolder(), QStringLiteral("song.mp3"), "SONG");
        m_a->makeFile(m_a->paths->brandingFolder(), QStringLiteral("welcome.jpg"), "WELCOME");
        std::vector<FrameStyle> frames(2);
        frames[0].name = QStringLiteral("Oak");
        frames[0].swatchPath = QStringLiteral("oak.jpg");
        frames[1].name = QStringLiteral("Ash");
        frames[1].swatchPath = QStringLiteral("ash.jpg");
        m_a->store->setFrames(frames);
        AppSettings s = m_a->store->settings();
        RoomScene lounge;
        lounge.filename = QStringLiteral("lounge.jpg");
        s.roomScenes = { lounge };
        MusicTrack song;
        song.filename = QStringLiteral("song.mp3");
        s.musicTracks = { song };
        WelcomeSlide slide;
        slide.imageFilename = QStringLiteral("welcome.jpg");
        s.welcomeSlides = { slide };
        m_a->store->setSettings(s);
        // The persist is what leaves a push pending for push() to fire.
        m_a->store->persist();
    }
    static QStringList allFiles()
    {
        // EXPECT_EQ on a QStringList compares in order, so this is the order the first push sends
        // the files in.
        return { QStringLiteral("music/song.mp3"), QStringLiteral("branding/welcome.jpg"), QStringLiteral("frames/oak.jpg"),
            QStringLiteral("frames/ash.jpg"), QStringLiteral("rooms/lounge.jpg") };
    }

    // Fires the pending push; the files it uploaded, as "<prefix>/<name>" under
    // the account's folder (the folder of their digest left out).
    QStringList push(const QString &account)
    {
        // Cleared so only this push's requests are counted.
        m_network.sent.clear();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(m_a->firePush());
        return uploads(account);
    }
    QStringList uploads(const QString &account) const
    {
        QStringList out;
        for (const QString &line : m_network.sent) {
            // Example: after the prefix and "<account>/" are cut, "frames/<64 hex digits>/oak.jpg"
            // is left, and fileKey drops the digest part to give "frames/oak.jpg".
            if (line.startsWith(uploadPrefix + account + QLatin1Char('/')))
                out << studiocloud::fileKey(line.mid(uploadPrefix.size() + account.size() + 1));
        }
        return out;
    }
    void setVatLabel(const QString &label)
    {
        AppSettings s = m_a->store->settings();
        s.vatLabel = label;
        m_a->store->setSettings(s);
        // Each label change is persisted, which leaves a push pending.
        m_a->store->persist();
    }
    SyncStatus::Kind kind() const { return m_a->sync->status().kind; }
    QString rowVatLabel() const
    {
        const QJsonArray rows = m_backend.rows(SettingsSync::table, m_user);
        // Empty when the account has no row yet.
        return rows.isEmpty() ? QString() : rows[0].toObject()["data"].toObject()["settings"].toObject()["vatLabel"].toString();
    }

    // Declared before m_client, which reads its origin and key; members are built in declaration
    // order.
    ksvtest::LocalBackendProcess m_backend { { QStringLiteral("--max-object-bytes"), QString::number(maxObjectBytes) } };
    RecordingNetwork m_network;
    // Every request of this client goes through the recording network, which is what uploads()
    // reads.
    BackendClient m_client { BackendConfig::fromValues(m_backend.origin(), m_backend.publishableKey()), &m_network };
    std::unique_ptr<StudioComputer> m_a;
    QString m_user;
};

// Studio uploads in a temporary folder whose worker is held by the check of a
// FIFO until release().
struct HeldStudioUploads
{
    // Queues a check of the FIFO path; reading it blocks the worker, so every job queued
    // afterwards waits until release(). The callback only notes that the check ran.
    HeldStudioUploads()
    {
        uploads.check(
            QStringLiteral("studio"), QStringLiteral("k"), held, true, [this](const StudioUploads::Check &) { checked = true; });
    }
    bool ready() const { return dir.isValid() && fifo.made(); }
    // The read ends once the FIFO's writing end opens and closes.
    bool release() const
    {
        // Opening a FIFO for writing waits for a reader; the held worker is the reader, and the
        // close then ends its read. O_CLOEXEC keeps the descriptor out of child processes.
        const int fd = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }

    // The order matters: held is a path in dir, fifo is made at held, and uploads works in dir.
    QTemporaryDir dir;
    QString held = dir.filePath(QStringLiteral("held.jpg"));
    TestFifo fifo { held };
    StudioUploads uploads { dir.path() };
    bool checked = false;
};

} // namespace

// A downloaded studio file is written by the worker, after its earlier jobs,
// and never by the caller: while a read holds the worker nothing is written.
TEST(StudioUploads, ADownloadedFileIsWrittenByTheWorkerAfterItsEarlierJobs)
{
    HeldStudioUploads worker;
    ASSERT_TRUE(worker.ready());
    QTemporaryDir &dir = worker.dir;
    StudioUploads &uploads = worker.uploads;

    const QString target = dir.filePath(QStringLiteral("frames/oak.jpg"));
    std::optional<Result<void>> written;
    uploads.writeDownloaded(target, "OAK", [&](const Result<void> &r) { written = r; });
    // Gives any queued callback its chance; none comes while the worker is held.
    QCoreApplication::processEvents();
    EXPECT_FALSE(written.has_value());
    EXPECT_FALSE(QFileInfo::exists(target));

    ASSERT_TRUE(worker.release());
    QTRY_VERIFY_WITH_TIMEOUT(written.has_value(), 10000);
    // The check queued first has run, so the write came after it.
    EXPECT_TRUE(worker.checked);
    EXPECT_TRUE(written->ok());
    EXPECT_EQ(StudioComputer::read(target), "OAK");
    EXPECT_FALSE(worker.fifo.watchdogFired());

    // A file that cannot be written says why.
    std::optional<Result<void>> refused;
    // target is now a regular file, so nothing can be created under it and the write must fail.
    uploads.writeDownloaded(target + QStringLiteral("/under-a-file.jpg"), "X", [&](const Result<void> &r) { refused = r; });
    QTRY_VERIFY_WITH_TIMEOUT(refused.has_value(), 10000);
    ASSERT_FALSE(refused->ok());
    EXPECT_FALSE(refused->error().isEmpty());
}

// Whether a file is there is decided where the download is written: one that
// arrived while the write waited its turn (an import) is kept.
TEST(StudioUploads, ADownloadNeverReplacesAFileThatArrivedBeforeItsWrite)
{
    HeldStudioUploads worker;
    ASSERT_TRUE(worker.ready());
    QTemporaryDir &dir = worker.dir;

    struct Case
    {
        const char *name;
        QString path;
        std::function<void(const QString &)> arrive;
    };
    // Made before the cases so their arrive steps can write into it.
    const QString frames = dir.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    // The second case is a link to a file that is not there: QFileInfo::exists is false for it, so
    // the download must still count it as present.
    const Case cases[] = {
        { "a file", frames + QStringLiteral("/oak.jpg"),
            [](const QString &path) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("IMPORTED");
            } },
        { "a link that leads nowhere", frames + QStringLiteral("/ash.jpg"),
            [&](const QString &path) { ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.jpg")), path)); } },
    };
    std::vector<std::optional<Result<void>>> written(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        worker.uploads.writeDownloaded(cases[i].path, "FROM THE CLOUD", [&, i](const Result<void> &r) { written[i] = r; });
    // The files appear after the writes were queued but before they run, which is the window the
    // test is about.
    for (const Case &c : cases)
        c.arrive(c.path);

    ASSERT_TRUE(worker.release());
    // The worker runs jobs in order, so the last callback means the first has run; the loop below
    // asserts each one.
    QTRY_VERIFY_WITH_TIMEOUT(written.back().has_value(), 10000);
    EXPECT_FALSE(worker.fifo.watchdogFired());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(written[i].has_value());
        // Keeping the file that arrived counts as a successful write.
        EXPECT_TRUE(written[i]->ok()) << written[i]->error().toStdString();
    }
    EXPECT_EQ(StudioComputer::read(cases[0].path), "IMPORTED");
    EXPECT_EQ(QFileInfo(cases[1].path).symLinkTarget(), dir.filePath(QStringLiteral("gone.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone.jpg"))));
    // Nothing of the downloads is left beside them.
    EXPECT_EQ(QDir(frames).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({ QStringLiteral("ash.jpg"), QStringLiteral("oak.jpg") }));
}

TEST(StudioUploadRecord, KeepsSizeAndDigestPerKeyForOneAccount)
{
    const QString account = QStringLiteral("6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");
    const QString other = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    StudioUploadRecord record;
    // "OAK" is three bytes, hence a size of 3.
    const StudioUploadRecord::Entry oak = StudioUploadRecord::entryOf("OAK");
    EXPECT_EQ(oak.size, 3);
    EXPECT_EQ(oak.sha256, "02903988994c0f07023c469816cfafffd18404028d0f0068cebaab2ccf38a149");
    record.note(account + "/frames/oak.jpg", oak);
    EXPECT_TRUE(record.holds(account + "/frames/oak.jpg", oak));
    // Other bytes under the same key do not match the noted entry.
    EXPECT_FALSE(record.holds(account + "/frames/oak.jpg", StudioUploadRecord::entryOf("OAK2")));
    EXPECT_FALSE(record.holds(account + "/frames/ash.jpg", oak));

    const QByteArray saved = record.toJson(account);
    EXPECT_TRUE(StudioUploadRecord::fromJson(saved, account).holds(account + "/frames/oak.jpg", oak));
    // When unsure, everything goes: another account's record, one that cannot
    // be read, or one written before the cloud kept files by digest.
    QByteArray older = saved;
    // Dropping the format field gives a record as written before format 2; the ASSERT_NE proves
    // the replace matched.
    older.replace(",\"format\":2", "");
    ASSERT_NE(older, saved);
    // In order: another account's record, empty bytes, cut-off JSON, an array, a size given as a
    // string, and a sha256 that is not a digest, followed by the older record.
    const QByteArray unusable[] = { record.toJson(other), "", "{\"account\":", "[]",
        "{\"account\":\"" + account.toUtf8() + "\",\"format\":2,\"files\":{\"k\":{\"size\":\"3\"}}}",
        "{\"account\":\"" + account.toUtf8() + "\",\"format\":2,\"files\":{\"k\":{\"size\":3,\"sha256\":\"../x\"}}}", older };
    for (const QByteArray &bytes : unusable) {
        SCOPED_TRACE(bytes.constData());
        // Each of these yields an empty record, so every file is uploaded again.
        EXPECT_EQ(StudioUploadRecord::fromJson(bytes, account).size(), 0u);
    }
    EXPECT_EQ(StudioUploadRecord::fileName(account), "studio-uploads-" + account + ".json");
    // Here "studio" and a path that climbs out of the folder both give no file name.
    EXPECT_EQ(StudioUploadRecord::fileName(QStringLiteral("studio")), "");
    EXPECT_EQ(StudioUploadRecord::fileName(QStringLiteral("../x")), "");
}

TEST_F(StudioUploadsLocalBackend, ASettingsChangeUploadsOnlyTheFilesThatChanged)
{
    makeStudio();
    EXPECT_EQ(push(m_user), allFiles());
    ASSERT_EQ(kind(), SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();

    struct Step
    {
        const char *name;
        std::function<void()> change;
        QStringList uploaded;
    };
    // A label-only change uploads nothing; new bytes under an old name upload that file again; the
    // same bytes written again upload nothing; a new frame uploads only its swatch.
    const Step steps[] = {
        { "one word of the tax label", [&] { setVatLabel(QStringLiteral("Sales tax")); }, {} },
        { "a room photo with new bytes under its name",
            [&] {
                m_a->makeFile(m_a->paths->roomsFolder(), QStringLiteral("lounge.jpg"), "LOUNGE 2");
                setVatLabel(QStringLiteral("Tax"));
            },
            { QStringLiteral("rooms/lounge.jpg") } },
        { "a swatch written again with the same bytes",
            [&] {
                m_a->makeFile(m_a->paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK");
                setVatLabel(QStringLiteral("VAT"));
            },
            {} },
        { "a frame added",
            [&] {
                m_a->makeFile(m_a->paths->framesFolder(), QStringLiteral("elm.jpg"), "ELM");
                std::vector<FrameStyle> frames = m_a->store->frames();
                // A copy of the first frame with a fresh id, so it counts as a separate frame with
                // its own swatch.
                frames.push_back(frames.front());
                frames.back().id = QUuid::createUuid();
                frames.back().swatchPath = QStringLiteral("elm.jpg");
                m_a->store->setFrames(frames);
                m_a->store->persist();
            },
            { QStringLiteral("frames/elm.jpg") } },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // Ten seconds between steps, so each change carries a later time.
        m_a->clock = m_a->clock.addSecs(10);
        step.change();
        EXPECT_EQ(push(m_user), step.uploaded);
        EXPECT_EQ(kind(), SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
    }
    EXPECT_EQ(rowVatLabel(), "VAT");
    // The row lists the second version of the room photo.
    EXPECT_EQ(studiocloud::listedFile(m_backend, m_user, QStringLiteral("rooms/lounge.jpg")), QByteArray("LOUNGE 2"));
}

TEST_F(StudioUploadsLocalBackend, AnotherAccountUploadsItsOwnFiles)
{
    makeStudio();
    EXPECT_EQ(push(m_user), allFiles());

    // Another account on this computer: its folder of the bucket has none of them.
    m_a->auth->signOut();
    // Signed out and marked as needing sign-in before the next sign-up, whose auth hook moves the
    // sync to the new row.
    m_a->auth->setNeedsAuth();
    ASSERT_TRUE(m_a->signUp(QStringLiteral("second@x.test")));
    const QString second = m_a->sync->rowID();
    ASSERT_NE(second, m_user);
    setVatLabel(QStringLiteral("Second"));
    // The record is kept per account, so the second account uploads everything into its own
    // folder.
    EXPECT_EQ(push(second), allFiles());
    setVatLabel(QStringLiteral("Second again"));
    EXPECT_EQ(push(second), QStringList());

    // Back to the first account: what it uploaded is still known.
    m_a->auth->signOut();
    m_a->auth->setNeedsAuth();
    ASSERT_TRUE(m_a->signIn(kEmail));
    ASSERT_EQ(m_a->sync->rowID(), m_user);
    setVatLabel(QStringLiteral("First again"));
    // The first account's record was kept while the second was in use, so nothing goes again.
    EXPECT_EQ(push(m_user), QStringList());
    EXPECT_EQ(kind(), SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
    for (const QString &account : { m_user, second }) {
        // One record file per account in the library folder.
        EXPECT_TRUE(QFileInfo::exists(QDir(m_a->paths->libraryFolder()).filePath(StudioUploadRecord::fileName(account))));
        EXPECT_EQ(studiocloud::listedFile(m_backend, account, QStringLiteral("frames/oak.jpg")), QByteArray("OAK"));
    }
}

TEST_F(StudioUploadsLocalBackend, AFailedUploadIsSentAgainNextTime)
{
    m_a->makeFile(m_a->paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK");
    // One byte over the cap, so the backend refuses this file while the three-byte swatch goes
    // through.
    m_a->makeFile(m_a->paths->roomsFolder(), QStringLiteral("big.jpg"), QByteArray(maxObjectBytes + 1, 'B'));
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.swatchPath = QStringLiteral("oak.jpg");
    m_a->store->setFrames({ oak });
    AppSettings s = m_a->store->settings();
    RoomScene big;
    big.filename = QStringLiteral("big.jpg");
    s.roomScenes = { big };
    m_a->store->setSettings(s);
    m_a->store->persist();
    // Both files are sent; only the second is refused.
    EXPECT_EQ(push(m_user), QStringList({ QStringLiteral("frames/oak.jpg"), QStringLiteral("rooms/big.jpg") }));
    EXPECT_EQ(kind(), SyncStatus::Kind::error);
    EXPECT_TRUE(m_a->sync->status().text.startsWith(QLatin1String("HTTP 413"))) << m_a->sync->status().text.toStdString();

    // The refused photo goes again with the next change; the swatch, in the cloud already, does not.
    setVatLabel(QStringLiteral("Tax"));
    // The refused photo is not noted as uploaded, so it goes again; it is still too big.
    EXPECT_EQ(push(m_user), QStringList({ QStringLiteral("rooms/big.jpg") }));
    EXPECT_EQ(kind(), SyncStatus::Kind::error);
    // Seven bytes, under the cap, so this upload succeeds.
    m_a->makeFile(m_a->paths->roomsFolder(), QStringLiteral("big.jpg"), "SMALLER");
    setVatLabel(QStringLiteral("VAT"));
    EXPECT_EQ(push(m_user), QStringList({ QStringLiteral("rooms/big.jpg") }));
    EXPECT_EQ(kind(), SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
    EXPECT_EQ(studiocloud::listedFile(m_backend, m_user, QStringLiteral("rooms/big.jpg")), QByteArray("SMALLER"));
    EXPECT_EQ(rowVatLabel(), "VAT");
}

TEST_F(StudioUploadsLocalBackend, WhenTheRecordIsMissingUnreadableOrAnotherAccountsEveryFileGoes)
{
    makeStudio();
    EXPECT_EQ(push(m_user), allFiles());
    const QString record = QDir(m_a->paths->libraryFolder()).filePath(StudioUploadRecord::fileName(m_user));
    const QString other = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");

    struct Case
    {
        const char *name;
        std::function<void()> spoil; // while the sync is stopped
        QStringList uploaded;
    };
    const Case cases[] = {
        { "kept", [] {}, {} },
        { "missing", [&] { QFile::remove(record); }, allFiles() },
        { "unreadable", [&] { m_a->makeFile(QFileInfo(record).absolutePath(), QFileInfo(record).fileName(), "{\"acc"); },
            allFiles() },
        { "another account's",
            [&] {
                // Putting another account id in place of the user's makes the file read as another
                // account's record.
                const QByteArray bytes = StudioComputer::read(record).replace(m_user.toUtf8(), other.toUtf8());
                m_a->makeFile(QFileInfo(record).absolutePath(), QFileInfo(record).fileName(), bytes);
            },
            allFiles() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The spoil step runs while no sync exists, between the old sync and the new one.
        ASSERT_TRUE(m_a->restartSync(c.spoil));
        m_a->clock = m_a->clock.addSecs(10);
        // Each case sets its own label, so every push has a change to send.
        setVatLabel(QString::fromLatin1(c.name));
        EXPECT_EQ(push(m_user), c.uploaded);
        EXPECT_EQ(kind(), SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
    }
}

TEST_F(StudioUploadsLocalBackend, ALibraryOnlySaveStartsNoSync)
{
    ImageItem photo;
    m_a->store->setItems({ photo });
    // The photo is saved before the cases, so each save below changes only library data.
    m_a->store->flushPendingSave();
    struct Case
    {
        const char *name;
        std::function<void()> save;
    };
    const Case cases[] = {
        { "a decision", [&] { m_a->store->setDecision(Decision::yes, photo.id); } },
        { "a cart line", [&] { m_a->store->addCustomItem(); } },
        { "a customer name typed",
            [&] {
                m_a->store->setCustomerName(QStringLiteral("Jo"));
                m_a->store->flushPendingSave();
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A sync that sends one label while the studio changes it again.
        m_a->clock = m_a->clock.addSecs(10);
        setVatLabel(QStringLiteral("Sent"));
        bool changed = false;
        // The first POST of the row triggers a second label change while the sync is running, so
        // the row gets "Sent" and the store holds "Changed meanwhile", still waiting to be pushed.
        m_network.beforeSending = [&](const QString &line) {
            if (!changed && line == QStringLiteral("POST /rest/v1/") + SettingsSync::table) {
                changed = true;
                setVatLabel(QStringLiteral("Changed meanwhile"));
            }
        };
        ASSERT_TRUE(m_a->run(&SettingsSync::sync));
        m_network.beforeSending = nullptr;
        ASSERT_TRUE(changed);
        ASSERT_EQ(rowVatLabel(), "Sent");

        // The timer starts and the local change time are taken before the library-only save.
        const int starts = m_a->timer->starts;
        const std::optional<QDateTime> stamp = m_a->sync->localModifiedAt();
        // One second later, so a save that stamped the local change time would move it.
        m_a->clock = m_a->clock.addSecs(1);
        m_network.sent.clear();
        c.save();
        // A library-only save starts no push.
        EXPECT_EQ(m_a->timer->starts, starts);
        EXPECT_EQ(m_a->sync->localModifiedAt(), stamp);
        // The change made meanwhile still goes out, with its own time.
        ASSERT_TRUE(m_a->firePush());
        EXPECT_EQ(rowVatLabel(), "Changed meanwhile");
        // The row carries the time of that change, not the later clock of the library save.
        EXPECT_EQ(
            SettingsSync::parseTimestamp(m_backend.rows(SettingsSync::table, m_user)[0].toObject()["updated_at"].toString()),
            stamp);
    }
}
