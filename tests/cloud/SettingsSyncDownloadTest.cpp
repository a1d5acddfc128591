// Studio files arrive whole or not at all: the sync against a scripted server
// that stops sending half way through a body.
#include "AccountFixture.h"
#include "ScriptedHttpServer.h"
#include "StudioComputer.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// 42 000 bytes used as the room photo; the cut cases send 17 000 of them, or none.
const QByteArray kPhoto(42'000, 'R');

// The account's row: the studio's company and one room whose photo is in the bucket.
QByteArray rowBody()
{
    ContentStore::SyncPayload payload;
    payload.settings.companyName = QStringLiteral("From the row");
    RoomScene room;
    room.name = QStringLiteral("Lounge");
    room.filename = QStringLiteral("lounge.jpg");
    payload.settings.roomScenes = { room };
    // The colour lists are cleared, which leaves the room photo as the file the download depends
    // on.
    payload.settings.albumColours.clear();
    payload.settings.ribbonColours.clear();
    Json row = Json::object();
    // data holds the payload as SettingsSync::encode writes it, parsed back so that it nests as a
    // JSON object.
    row["data"] = jsonkit::parseJson(SettingsSync::encode(payload));
    // A failed download must not give the computer this time as its localModifiedAt.
    row["updated_at"] = "2030-01-01T00:00:00.000Z";
    return jsonkit::dumpJson(Json::array({ row }));
}

// Serves the account as FakeAccountServer does, the row, and the room photo
// as `photo` says.
class StudioServer
{
public:
    explicit StudioServer(std::function<QByteArray()> photo)
        : m_photo(std::move(photo))
    {
    }

    // Serves the photo's path with m_photo and the table read with the row. Any other request is
    // turned into a FakeNetwork::Sent, answered by FakeAccountServer, and sent back as a whole
    // answer.
    QByteArray answer(const ScriptedHttpServer::Request &request)
    {
        // The target holds only the path and query, so a scheme and host are added for QUrl to
        // parse it.
        const QUrl url(QStringLiteral("http://x") + QString::fromLatin1(request.target));
        // The path is matched by prefix and suffix because the part between them is not fixed
        // here.
        if (url.path().startsWith(QLatin1String("/storage/v1/object/kestovaviewer-assets/"))
            && url.path().endsWith(QLatin1String("/rooms/lounge.jpg")))
            return m_photo();
        if (url.path() == QLatin1String("/rest/v1/kestovaviewer_settings") && request.method == "GET")
            return ScriptedHttpServer::answer(200, rowBody());
        FakeNetwork::Sent sent;
        sent.method = request.method;
        sent.url = url;
        sent.body = request.body;
        const FakeNetwork::Answer a = m_account.answer(sent);
        return ScriptedHttpServer::answer(a.status, a.body);
    }

private:
    std::function<QByteArray()> m_photo;
    FakeAccountServer m_account;
};

} // namespace

TEST(SettingsSyncDownload, ACutBodyIsAnErrorAndNothingIsWrittenOrApplied)
{
    struct Case
    {
        const char *name;
        QByteArray answer;
        bool whole;
    };
    // The chunked case announces a chunk of 0x1000 bytes, sends 100 of them, and then the
    // connection closes.
    const Case cases[] = {
        { "cut after 17 of 42 kB", ScriptedHttpServer::cutAnswer(200, kPhoto, 17'000), false },
        { "cut before the body", ScriptedHttpServer::cutAnswer(200, kPhoto, 0), false },
        { "chunks cut off",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n1000\r\n" + kPhoto.left(100), false },
        { "whole", ScriptedHttpServer::answer(200, kPhoto, "image/jpeg"), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh server and a fresh computer, so no file or status carries over
        // between cases.
        StudioServer studio([&c] { return c.answer; });
        ScriptedHttpServer server([&studio](const ScriptedHttpServer::Request &r) { return studio.answer(r); });
        ASSERT_TRUE(server.isListening());
        BackendClient client(BackendConfig::fromValues(server.origin(), QStringLiteral("sb_publishable_testkey")));
        StudioComputer computer(client);
        ASSERT_TRUE(computer.signIn(QStringLiteral("ann@x.test")));
        const QString photo = QDir(computer.paths->roomsFolder()).filePath(QStringLiteral("lounge.jpg"));

        ASSERT_TRUE(computer.run(&SettingsSync::sync));

        const SyncStatus status = computer.sync->status();
        if (c.whole) {
            EXPECT_EQ(status.kind, SyncStatus::Kind::synced) << status.text.toStdString();
            EXPECT_EQ(StudioComputer::read(photo), kPhoto);
            EXPECT_EQ(computer.store->settings().companyName, "From the row");
            continue;
        }
        // Every cut case must end in an error status with no photo.
        EXPECT_EQ(status.kind, SyncStatus::Kind::error);
        EXPECT_FALSE(QFileInfo::exists(photo));
        // QDir::Hidden also lists dot-files, so a half-written temporary file left in the rooms
        // folder would fail this check.
        EXPECT_EQ(QDir(computer.paths->roomsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The row waits for the next sync.
        EXPECT_NE(computer.store->settings().companyName, "From the row");
        // Neither the company nor the row's time was taken, so the next sync can still fetch the
        // row.
        EXPECT_FALSE(
            computer.sync->localModifiedAt() == SettingsSync::parseTimestamp(QStringLiteral("2030-01-01T00:00:00.000Z")));
    }
}

TEST(SettingsSyncDownload, ARowNestedTooDeepEndsTheSyncAndAppliesNothing)
{
    // Valid JSON, but nested 100 000 brackets deep inside settings; the sync must stop and apply
    // nothing.
    const QByteArray deep = R"([{"data":{"settings":{"companyName":"Deep","x":)" + QByteArray(100'000, '[')
        + QByteArray(100'000, ']') + R"(},"frames":[],"customLayouts":[]},"updated_at":"2030-01-01T00:00:00.000Z"}])";
    FakeAccountServer account;
    // The settings table gets the deep row; sign-in and other account requests go to
    // FakeAccountServer.
    ScriptedHttpServer server([&](const ScriptedHttpServer::Request &r) {
        if (r.target.startsWith("/rest/v1/kestovaviewer_settings"))
            return ScriptedHttpServer::answer(200, deep);
        FakeNetwork::Sent sent;
        sent.method = r.method;
        sent.url = QUrl(QStringLiteral("http://x") + QString::fromLatin1(r.target));
        sent.body = r.body;
        const FakeNetwork::Answer a = account.answer(sent);
        return ScriptedHttpServer::answer(a.status, a.body);
    });
    BackendClient client(BackendConfig::fromValues(server.origin(), QStringLiteral("sb_publishable_testkey")));
    StudioComputer computer(client);
    ASSERT_TRUE(computer.signIn(QStringLiteral("ann@x.test")));
    // A copy of the payload before the sync, compared after it to show that nothing was applied.
    const ContentStore::SyncPayload before = computer.store->syncPayload();

    ASSERT_TRUE(computer.run(&SettingsSync::sync));

    EXPECT_EQ(computer.sync->status().kind, SyncStatus::Kind::error);
    EXPECT_TRUE(computer.store->syncPayload() == before);
    // Nothing was pushed over the row either.
    for (const ScriptedHttpServer::Request &r : server.received())
        EXPECT_FALSE(
            r.method == "POST" && (r.target.startsWith("/rest/v1/kestovaviewer_settings") || r.target.startsWith("/storage/")))
            << r.target.toStdString();
}
