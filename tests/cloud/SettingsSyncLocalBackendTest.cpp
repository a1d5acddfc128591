// The studio settings sync between two computers of one account, against the
// local backend program on 127.0.0.1.
#include "StudioCloudFiles.h"
#include "StudioComputer.h"

#include "localbackend/testing/LocalBackendProcess.h"
#include "store/FolioData.h"
#include "store/LibraryReader.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kEmail = QStringLiteral("studio@x.test");

class SettingsSyncLocalBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_backend.isRunning()) << qPrintable(m_backend.errorString());
        m_client = std::make_unique<BackendClient>(BackendConfig::fromValues(m_backend.origin(), m_backend.publishableKey()));
        m_a = std::make_unique<StudioComputer>(*m_client);
        m_b = std::make_unique<StudioComputer>(*m_client);
        ASSERT_TRUE(m_a->signUp(kEmail));
        ASSERT_TRUE(m_b->signIn(kEmail));
        ASSERT_EQ(m_a->sync->rowID(), m_b->sync->rowID());
        m_userID = m_a->sync->rowID();
    }

    QJsonObject row() const
    {
        const QJsonArray rows = m_backend.rows(SettingsSync::table, m_userID);
        return rows.isEmpty() ? QJsonObject() : rows[0].toObject();
    }
    QString rowCompany() const
    {
        return row()
            .value(QStringLiteral("data"))
            .toObject()
            .value(QStringLiteral("settings"))
            .toObject()
            .value(QStringLiteral("companyName"))
            .toString();
    }
    QString rowStamp() const { return row().value(QStringLiteral("updated_at")).toString(); }
    QString key(const QString &path) const { return m_userID + QLatin1Char('/') + path; }

    static SyncStatus::Kind kind(const StudioComputer &c) { return c.sync->status().kind; }

    ksvtest::LocalBackendProcess m_backend;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<StudioComputer> m_a;
    std::unique_ptr<StudioComputer> m_b;
    QString m_userID;
};

} // namespace

TEST_F(SettingsSyncLocalBackend, AStudioChangeReachesTheOtherComputerBothWays)
{
    // Computer A: a logo and a frame with its swatch.
    m_a->makeFile(m_a->paths->brandingFolder(), QStringLiteral("logo.png"), "LOGO");
    m_a->makeFile(m_a->paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK");
    AppSettings s = m_a->store->settings();
    s.logoPath = QStringLiteral("logo.png");
    s.companyName = QStringLiteral("North Light");
    m_a->store->setSettings(s);
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.swatchPath = QStringLiteral("oak.jpg");
    m_a->store->setFrames({ oak });
    m_a->store->persist();
    ASSERT_TRUE(m_a->firePush());
    ASSERT_EQ(kind(*m_a), SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
    EXPECT_EQ(rowCompany(), "North Light");
    EXPECT_EQ(studiocloud::listedFile(m_backend, m_userID, QStringLiteral("branding/logo.png")), QByteArray("LOGO"));
    EXPECT_EQ(studiocloud::listedFile(m_backend, m_userID, QStringLiteral("frames/oak.jpg")), QByteArray("OAK"));

    // Computer B has never changed anything: it takes the row and the files.
    ASSERT_TRUE(m_b->run(&SettingsSync::sync));
    ASSERT_EQ(kind(*m_b), SyncStatus::Kind::synced) << m_b->sync->status().text.toStdString();
    EXPECT_EQ(m_b->store->settings().companyName, "North Light");
    ASSERT_EQ(m_b->store->frames().size(), 1u);
    EXPECT_EQ(StudioComputer::read(m_b->paths->brandingFolder() + "/logo.png"), "LOGO");
    EXPECT_EQ(StudioComputer::read(m_b->paths->framesFolder() + "/oak.jpg"), "OAK");
    EXPECT_EQ(m_b->sync->localModifiedAt(), SettingsSync::parseTimestamp(rowStamp()));
    // The install did not count as a change of B's own.
    EXPECT_FALSE(m_b->sync->pushPending());

    // And back: B's later change reaches A.
    m_b->clock = m_a->clock.addSecs(60);
    m_b->setCompany(QStringLiteral("North Light Studio"));
    ASSERT_TRUE(m_b->firePush());
    EXPECT_EQ(rowCompany(), "North Light Studio");
    ASSERT_TRUE(m_a->run(&SettingsSync::sync));
    EXPECT_EQ(kind(*m_a), SyncStatus::Kind::synced);
    EXPECT_EQ(m_a->store->settings().companyName, "North Light Studio");

    // A second sync with nothing new changes nothing and ends synced.
    const QString stamp = rowStamp();
    ASSERT_TRUE(m_a->run(&SettingsSync::sync));
    EXPECT_EQ(kind(*m_a), SyncStatus::Kind::synced);
    EXPECT_EQ(rowStamp(), stamp);
}

TEST_F(SettingsSyncLocalBackend, TheNewerSideWins)
{
    const QDateTime t = m_a->clock;
    struct Case
    {
        const char *name;
        bool rowExists;
        std::optional<qint64> localOffsetMs; // A's stamp relative to the row's; none: A never changed anything
        const char *companyAfter; // A's company name after the sync
        const char *rowAfter; // the row's company name after the sync
        QDateTime rowStampAfter;
    };
    const Case cases[] = {
        { "no row", false, std::nullopt, "Local", "Local", t.addSecs(500) },
        { "row, no local stamp", true, std::nullopt, "Row", "Row", t },
        { "row newer", true, -1, "Row", "Row", t },
        { "local newer", true, 1, "Local", "Local", t.addMSecs(1) },
        { "equal", true, 0, "Local", "Row", t },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh computers each time, signed in to a fresh account.
        m_a = std::make_unique<StudioComputer>(*m_client);
        m_b = std::make_unique<StudioComputer>(*m_client);
        const QString email
            = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')).replace(QLatin1Char(','), QLatin1Char('x'))
            + QStringLiteral("@x.test");
        ASSERT_TRUE(m_b->signUp(email));
        ASSERT_TRUE(m_a->signIn(email));
        m_userID = m_a->sync->rowID();
        if (c.rowExists) {
            m_b->clock = t;
            m_b->setCompany(QStringLiteral("Row"));
            ASSERT_TRUE(m_b->run(&SettingsSync::forceUpload));
            ASSERT_EQ(rowStamp(), "2026-03-01T09:30:05.123Z");
        }
        m_a->clock = t.addSecs(500);
        {
            AppSettings s = m_a->store->settings();
            s.companyName = QStringLiteral("Local");
            m_a->store->setSettings(s);
            m_a->store->saveGlobals(); // no after-save callback: the stamp is the case's
        }
        if (c.localOffsetMs)
            m_a->prefs->setValue(SettingsSync::localModifiedKey, SettingsSync::formatTimestamp(t.addMSecs(*c.localOffsetMs)));
        ASSERT_TRUE(m_a->run(&SettingsSync::sync));
        EXPECT_EQ(kind(*m_a), SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
        EXPECT_EQ(m_a->store->settings().companyName, c.companyAfter);
        EXPECT_EQ(rowCompany(), c.rowAfter);
        EXPECT_EQ(SettingsSync::parseTimestamp(rowStamp()), c.rowStampAfter);
        EXPECT_EQ(m_a->sync->localModifiedAt(), c.rowStampAfter);
    }
}

TEST_F(SettingsSyncLocalBackend, StandInDataAfterAnUnreadableGlobalsFileNeverReplacesTheRow)
{
    m_a->setCompany(QStringLiteral("Studio Row"));
    ASSERT_TRUE(m_a->run(&SettingsSync::forceUpload));
    const QDateTime later = m_a->clock.addSecs(3600);

    // Two ways the stand-in data could go out: a sync whose local stamp is
    // newer than the row, and the push of an edit made on the defaults.
    // Unreadable: too deep, and not JSON at all.
    const QByteArray unreadable[] = { "{\"settings\":" + QByteArray(300, '[') + QByteArray(300, ']') + "}", "{\"sett" };
    for (const bool byPush : { false, true }) {
        SCOPED_TRACE(byPush ? "push" : "sync");
        const QString stamp = rowStamp();
        StudioComputer c(*m_client, unreadable[byPush ? 1 : 0]);
        ASSERT_TRUE(c.store->globalsSetAsideAtLoad());
        ASSERT_NE(c.store->settings().companyName, "Studio Row");
        ASSERT_TRUE(c.signIn(kEmail));
        c.clock = later;
        if (byPush) {
            c.setCompany(QStringLiteral("Edited on defaults"));
            ASSERT_TRUE(c.firePush());
        } else {
            c.prefs->setValue(SettingsSync::localModifiedKey, SettingsSync::formatTimestamp(later));
            ASSERT_TRUE(c.run(&SettingsSync::sync));
        }
        EXPECT_EQ(kind(c), SyncStatus::Kind::synced) << c.sync->status().text.toStdString();
        EXPECT_EQ(rowCompany(), "Studio Row");
        EXPECT_EQ(rowStamp(), stamp);
        EXPECT_EQ(c.store->settings().companyName, "Studio Row");

        // Once the row is taken, the stamps count again: the next change goes out.
        c.clock = later.addSecs(60);
        c.setCompany(QStringLiteral("Changed after the sync"));
        ASSERT_TRUE(c.firePush());
        EXPECT_EQ(rowCompany(), "Changed after the sync");
        m_a->setCompany(QStringLiteral("Studio Row"));
        m_a->clock = m_a->clock.addSecs(1);
        ASSERT_TRUE(m_a->run(&SettingsSync::forceUpload));
    }
}

TEST_F(SettingsSyncLocalBackend, TenQuickChangesGiveOnePushTwoSecondsAfterTheLast)
{
    const QDateTime start = m_a->clock;
    for (int i = 0; i < 10; ++i) {
        m_a->clock = start.addMSecs(100 * i);
        m_a->setCompany(QStringLiteral("Studio %1").arg(i));
        ASSERT_FALSE(m_a->timer->fireIfDue());
    }
    const QDateTime last = start.addMSecs(900);
    EXPECT_EQ(m_a->timer->starts, 10);
    EXPECT_EQ(m_a->timer->deadline(), last.addMSecs(2000));
    m_a->clock = last.addMSecs(1999);
    EXPECT_FALSE(m_a->timer->fireIfDue());
    EXPECT_TRUE(row().isEmpty());

    m_a->clock = last.addMSecs(2000);
    ASSERT_TRUE(m_a->timer->fireIfDue());
    EXPECT_EQ(kind(*m_a), SyncStatus::Kind::syncing);
    QTRY_COMPARE_WITH_TIMEOUT(kind(*m_a), SyncStatus::Kind::synced, 30'000);
    EXPECT_FALSE(m_a->sync->pushPending());
    EXPECT_EQ(rowCompany(), "Studio 9");
    // The row carries the time of the last change, not of the sending.
    EXPECT_EQ(rowStamp(), SettingsSync::formatTimestamp(last));
}

TEST_F(SettingsSyncLocalBackend, AFolioOnlyChangeSendsNothing)
{
    const auto stampBefore = m_a->sync->localModifiedAt();
    m_a->store->setCustomerName(QStringLiteral("Jo Client"));
    m_a->store->persist();
    EXPECT_FALSE(m_a->sync->pushPending());
    EXPECT_EQ(m_a->sync->localModifiedAt(), stampBefore);
    // The same studio data saved again is no change either.
    m_a->store->persist();
    EXPECT_FALSE(m_a->sync->pushPending());
    EXPECT_EQ(m_a->timer->starts, 0);
}

// Another computer's change of the currency rounds this one's cart and
// adjustment to the new minor unit, and the rounded session is saved; the
// install is still no change of this computer's own.
TEST_F(SettingsSyncLocalBackend, ACurrencyFromTheRowRoundsTheCartAndItIsSaved)
{
    CartItem line;
    line.title = QStringLiteral("Print");
    line.price = 10.5;
    line.quantity = 3;
    m_b->store->setCart({ line });
    m_b->store->setPriceAdjustment(-2.5);
    m_b->store->persist();
    ASSERT_TRUE(m_b->store->waitForSaves());

    AppSettings s = m_a->store->settings();
    s.currencyCode = QStringLiteral("JPY");
    m_a->store->setSettings(s);
    m_a->store->persist();
    ASSERT_TRUE(m_a->firePush());

    m_b->clock = m_a->clock.addSecs(60);
    ASSERT_TRUE(m_b->run(&SettingsSync::sync));
    ASSERT_EQ(kind(*m_b), SyncStatus::Kind::synced) << m_b->sync->status().text.toStdString();
    ASSERT_EQ(m_b->store->settings().currencyCode, QStringLiteral("JPY"));
    ASSERT_EQ(m_b->store->cart().size(), 1u);
    EXPECT_EQ(m_b->store->cart()[0].price, 11);
    EXPECT_EQ(m_b->store->priceAdjustment(), -3);
    const OrderTotals totals = m_b->store->totals();
    EXPECT_EQ(totals.items, 33);
    EXPECT_EQ(totals.adjustment, -3);
    EXPECT_EQ(totals.gross, 30);
    EXPECT_FALSE(m_b->sync->pushPending());

    ASSERT_TRUE(m_b->store->waitForSaves());
    const FolioData saved = libraryreader::readLibrary(StudioComputer::read(m_b->paths->libraryFile()));
    ASSERT_EQ(saved.cart.size(), 1u);
    EXPECT_EQ(saved.cart[0].price, 11);
    EXPECT_EQ(saved.priceAdjustment, -3);
}

TEST_F(SettingsSyncLocalBackend, AMissingFileIsSkippedAndItsFrameSurvives)
{
    // A names a swatch it does not hold, so the bucket never gets it.
    m_a->makeFile(m_a->paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK");
    m_a->makeFile(m_a->paths->roomsFolder(), QStringLiteral("lounge.jpg"), "ROOM");
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.swatchPath = QStringLiteral("oak.jpg");
    FrameStyle ghost;
    ghost.name = QStringLiteral("Ghost");
    ghost.swatchPath = QStringLiteral("ghost.jpg");
    m_a->store->setFrames({ ghost, oak });
    AppSettings s = m_a->store->settings();
    RoomScene lounge;
    lounge.filename = QStringLiteral("lounge.jpg");
    s.roomScenes = { lounge };
    m_a->store->setSettings(s);
    m_a->store->persist();
    ASSERT_TRUE(m_a->firePush());
    ASSERT_EQ(kind(*m_a), SyncStatus::Kind::synced);
    EXPECT_FALSE(studiocloud::listedFile(m_backend, m_userID, QStringLiteral("frames/ghost.jpg")));

    ASSERT_TRUE(m_b->run(&SettingsSync::sync));
    ASSERT_EQ(kind(*m_b), SyncStatus::Kind::synced) << m_b->sync->status().text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_b->paths->framesFolder() + "/oak.jpg"));
    EXPECT_TRUE(QFileInfo::exists(m_b->paths->roomsFolder() + "/lounge.jpg"));
    EXPECT_FALSE(QFileInfo::exists(m_b->paths->framesFolder() + "/ghost.jpg"));
    ASSERT_EQ(m_b->store->frames().size(), 2u);
    ASSERT_EQ(m_b->store->framesWithSwatch().size(), 1u);
    EXPECT_EQ(m_b->store->framesWithSwatch()[0].name, "Oak");
    EXPECT_EQ(m_b->store->roomScenesWithPhoto().size(), 1u);

    // With nothing new on either side, a sync still fetches files that are missing here.
    ASSERT_TRUE(QFile::remove(m_b->paths->framesFolder() + "/oak.jpg"));
    ASSERT_TRUE(m_b->run(&SettingsSync::sync));
    EXPECT_EQ(kind(*m_b), SyncStatus::Kind::synced);
    EXPECT_EQ(StudioComputer::read(m_b->paths->framesFolder() + "/oak.jpg"), "OAK");

    // B's next change does not delete the frame on the other computers.
    m_b->clock = m_a->clock.addSecs(30);
    m_b->setCompany(QStringLiteral("B"));
    ASSERT_TRUE(m_b->firePush());
    const QJsonArray frames = row().value(QStringLiteral("data")).toObject().value(QStringLiteral("frames")).toArray();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].toObject().value(QStringLiteral("swatchPath")).toString(), "ghost.jpg");

    // Once the file is in the cloud, the next sync fetches it.
    m_a->makeFile(m_a->paths->framesFolder(), QStringLiteral("ghost.jpg"), "GHOST");
    m_a->clock = m_b->clock.addSecs(30);
    ASSERT_TRUE(m_a->run(&SettingsSync::forceUpload));
    ASSERT_TRUE(m_b->run(&SettingsSync::sync));
    EXPECT_EQ(kind(*m_b), SyncStatus::Kind::synced);
    EXPECT_TRUE(QFileInfo::exists(m_b->paths->framesFolder() + "/ghost.jpg"));
    EXPECT_EQ(m_b->store->framesWithSwatch().size(), 2u);
}

// Files the row names but the cloud lacks are skipped with one log line for
// all: asked for when the row does not list its files, as older versions
// wrote it, and not asked for when it lists them.
TEST_F(SettingsSyncLocalBackend, MissingFilesAreLoggedInOneLine)
{
    std::vector<FrameStyle> frames;
    for (const char *name : { "ghost1.jpg", "ghost2.jpg", "ghost3.jpg" }) {
        FrameStyle ghost;
        ghost.name = QString::fromLatin1(name);
        ghost.swatchPath = QString::fromLatin1(name);
        frames.push_back(ghost);
    }
    m_a->store->setFrames(frames);
    m_a->store->persist();
    ASSERT_TRUE(m_a->firePush());

    struct Case
    {
        const char *name;
        bool rowAsOlderVersions;
        const char *why;
    };
    const Case cases[] = {
        { "a row that lists its files", false, "not uploaded" },
        { "a row as older versions wrote it", true, "HTTP 404" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rowAsOlderVersions) {
            ASSERT_TRUE(m_a->writeRowAsOlderVersions(m_a->clock.addSecs(60)));
        }
        StudioComputer b(*m_client);
        ASSERT_TRUE(b.signIn(kEmail));
        const LogCapture log;
        ASSERT_TRUE(b.run(&SettingsSync::sync));
        ASSERT_EQ(kind(b), SyncStatus::Kind::synced);
        const QStringList missing = log.lines().filter(QStringLiteral("not in the cloud"));
        ASSERT_EQ(missing.size(), 1) << missing.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(missing[0],
            QStringLiteral("Kestova: settings sync: 3 files are not in the cloud (%1), the first ").arg(QLatin1String(c.why))
                + key(QStringLiteral("frames/ghost1.jpg")));
    }
}

TEST_F(SettingsSyncLocalBackend, AnotherAccountCannotReadOrWriteTheStudiosRowOrFiles)
{
    m_a->makeFile(m_a->paths->brandingFolder(), QStringLiteral("logo.png"), "LOGO");
    AppSettings s = m_a->store->settings();
    s.logoPath = QStringLiteral("logo.png");
    s.companyName = QStringLiteral("Owner");
    m_a->store->setSettings(s);
    m_a->store->persist();
    ASSERT_TRUE(m_a->firePush());
    const QString stamp = rowStamp();

    StudioComputer other(*m_client);
    ASSERT_TRUE(other.signUp(QStringLiteral("mallory@x.test")));
    other.makeFile(other.paths->brandingFolder(), QStringLiteral("logo.png"), "EVIL");
    AppSettings o = other.store->settings();
    o.logoPath = QStringLiteral("logo.png");
    o.companyName = QStringLiteral("Mallory");
    other.store->setSettings(o);
    other.store->persist();
    other.sync->setRowID(m_userID);

    // The row reads as absent, so the sync tries to write it: refused.
    ASSERT_TRUE(other.run(&SettingsSync::sync));
    EXPECT_EQ(kind(other), SyncStatus::Kind::error);
    EXPECT_TRUE(other.sync->status().text.startsWith(QLatin1String("HTTP 403: "))) << other.sync->status().text.toStdString();
    ASSERT_TRUE(other.run(&SettingsSync::forceUpload));
    EXPECT_EQ(kind(other), SyncStatus::Kind::error);
    ASSERT_TRUE(other.run(&SettingsSync::forceDownload));
    EXPECT_EQ(kind(other), SyncStatus::Kind::synced);
    EXPECT_EQ(other.store->settings().companyName, "Mallory");

    // Nor can it fetch the studio's logo with its own token.
    BackendRequest download = other.sync->downloadRequest(
        { other.paths->brandingFolder() + "/logo.png", key(QStringLiteral("branding/logo.png")), QStringLiteral("image/png") },
        StudioUploadRecord::entryOf("LOGO"));
    other.auth->applyAuthHeaders(download);
    std::optional<BackendReply> answer;
    m_client->send(download, m_client.get(), [&](const BackendReply &reply) { answer = reply; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 30'000);
    EXPECT_EQ(answer->status, 404);

    EXPECT_EQ(rowCompany(), "Owner");
    EXPECT_EQ(rowStamp(), stamp);
    EXPECT_EQ(studiocloud::listedFile(m_backend, m_userID, QStringLiteral("branding/logo.png")), QByteArray("LOGO"));
}

TEST_F(SettingsSyncLocalBackend, FileNamesFromTheRowNeverLeaveTheDataFolder)
{
    // A's own data names files in odd ways; only the plain last component counts.
    m_a->makeFile(m_a->paths->brandingFolder(), QStringLiteral("x.png"), "X");
    AppSettings s = m_a->store->settings();
    s.logoPath = QStringLiteral("../../x.png");
    s.noPhotoSlidePath = QStringLiteral("..\\..\\evil.png");
    MusicTrack bad;
    bad.filename = QStringLiteral("a\u0001b.mp3");
    MusicTrack dots;
    dots.filename = QStringLiteral("music/..");
    s.musicTracks = { bad, dots };
    m_a->store->setSettings(s);
    m_a->store->persist();
    ASSERT_TRUE(m_a->firePush());
    ASSERT_EQ(kind(*m_a), SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
    EXPECT_EQ(row()
                  .value(QStringLiteral("data"))
                  .toObject()
                  .value(QStringLiteral("settings"))
                  .toObject()
                  .value(QStringLiteral("logoPath"))
                  .toString(),
        "../../x.png");

    // The preferences and the tokens land off the calling thread: the files
    // compared are those that have landed.
    ASSERT_TRUE(m_b->prefs->waitForSaves(std::chrono::seconds(30)) && m_b->tokens->waitForSaves(std::chrono::seconds(30)));
    const QStringList before = m_b->allFiles();
    ASSERT_TRUE(m_b->run(&SettingsSync::sync));
    ASSERT_EQ(kind(*m_b), SyncStatus::Kind::synced) << m_b->sync->status().text.toStdString();
    ASSERT_TRUE(m_b->prefs->waitForSaves(std::chrono::seconds(30)) && m_b->tokens->waitForSaves(std::chrono::seconds(30)));
    const QString data = QDir(m_b->dir.filePath(QStringLiteral("data"))).absolutePath() + QLatin1Char('/');
    for (const QString &file : m_b->allFiles()) {
        if (!before.contains(file)) {
            EXPECT_TRUE(file.startsWith(data)) << file.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo::exists(m_b->paths->brandingFolder() + "/x.png"));
    EXPECT_EQ(m_b->store->settings().logoPath, QStringLiteral("x.png"));
    EXPECT_FALSE(QFileInfo::exists(m_b->dir.filePath(QStringLiteral("x.png"))));
}

TEST_F(SettingsSyncLocalBackend, SigningOutStopsThePendingPush)
{
    m_a->setCompany(QStringLiteral("Unsent"));
    ASSERT_TRUE(m_a->sync->pushPending());
    m_a->auth->signOut();
    m_a->auth->setNeedsAuth();
    EXPECT_FALSE(m_a->sync->pushPending());
    EXPECT_EQ(m_a->sync->rowID(), SettingsSync::defaultRowID);
    EXPECT_EQ(kind(*m_a), SyncStatus::Kind::idle);

    // Nobody signed in: nothing goes out.
    ASSERT_TRUE(m_a->run(&SettingsSync::sync));
    EXPECT_EQ(kind(*m_a), SyncStatus::Kind::idle);
    EXPECT_TRUE(row().isEmpty());

    // The stamped change goes out with the sync after the next sign-in.
    ASSERT_TRUE(m_a->signIn(kEmail));
    ASSERT_TRUE(m_a->run(&SettingsSync::sync));
    EXPECT_EQ(kind(*m_a), SyncStatus::Kind::synced);
    EXPECT_EQ(rowCompany(), "Unsent");
}

TEST_F(SettingsSyncLocalBackend, ANewerChangeReplacesAPushUnderWay)
{
    m_a->setCompany(QStringLiteral("First"));
    m_a->clock = m_a->timer->deadline();
    ASSERT_TRUE(m_a->timer->fireIfDue());
    ASSERT_EQ(kind(*m_a), SyncStatus::Kind::syncing);

    // The change cancels the push that is sending; the new one follows 2 seconds later.
    m_a->setCompany(QStringLiteral("Second"));
    EXPECT_EQ(m_a->sync->status(), (SyncStatus { SyncStatus::Kind::error, {}, QStringLiteral("Operation canceled") }));
    EXPECT_EQ(m_a->timer->deadline(), m_a->clock.addMSecs(2000));
    ASSERT_TRUE(m_a->firePush());
    EXPECT_EQ(m_a->sync->status(), (SyncStatus { SyncStatus::Kind::synced, m_a->clock, {} }));
    EXPECT_EQ(rowCompany(), "Second");
}
