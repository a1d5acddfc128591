// The settings sync's pure parts and the form of its requests.
#include "FakeNetwork.h"
#include "StudioComputer.h"

#include "support/QtPrinters.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

// Extensions match without regard to case ("a.JPEG", "Song.MP3", "s.AIFF"), and both "aif" and
// "aiff" give audio/aiff; a name with no extension or an unlisted one such as "tiff" falls back to
// application/octet-stream.
TEST(SettingsSyncParts, MimeTypes)
{
    const std::pair<const char *, const char *> cases[] = {
        { "a.jpg", "image/jpeg" },
        { "a.JPEG", "image/jpeg" },
        { "linen.png", "image/png" },
        { "o.pdf", "application/pdf" },
        { "s.m4a", "audio/mp4" },
        { "Song.MP3", "audio/mpeg" },
        { "s.wav", "audio/wav" },
        { "s.aif", "audio/aiff" },
        { "s.AIFF", "audio/aiff" },
        { "README", "application/octet-stream" },
        { "a.tiff", "application/octet-stream" },
    };
    for (const auto &[name, mime] : cases)
        EXPECT_EQ(SettingsSync::mimeType(QString::fromLatin1(name)), mime) << name;
}

// Names with spaces, non-ASCII letters or a leading ".." before other text pass; the empty name,
// "." and "..", either slash, and control characters (NUL, newline, DEL) are refused.
TEST(SettingsSyncParts, SyncableFileNames)
{
    for (const char *good : { "logo.png", "a b.mp3", "..x", "é.jpg" })
        EXPECT_TRUE(SettingsSync::isSyncableFileName(QString::fromUtf8(good))) << good;
    for (const QString &bad : { QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
             QStringLiteral("a\\b"), QStringLiteral("a\u0000b"), QStringLiteral("a\nb"), QStringLiteral("a\u007fb") })
        EXPECT_FALSE(SettingsSync::isSyncableFileName(bad)) << bad.toStdString();
}

// collectAssets walks the payload in a fixed order: the old music path, the tracks, the logo, the
// no-photo slide, the welcome images, the welcome music, then frames, rooms, album colours and
// ribbon colours, each key prefixed with the given account folder "U".
TEST(SettingsSyncParts, AssetsInTransferOrderUnderTheAccountsFolder)
{
    QTemporaryDir dir;
    StoragePaths paths(dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("docs")));
    ContentStore::SyncPayload p;
    AppSettings &s = p.settings;
    s.musicPath = QStringLiteral("old.mp3");
    MusicTrack t1;
    t1.filename = QStringLiteral("one.m4a");
    MusicTrack empty;
    s.musicTracks = { t1, empty };
    // An absolute logo path still counts by its last component only, so the asset becomes
    // "branding/logo.png" under this computer's branding folder.
    s.logoPath = QStringLiteral("/Users/ann/Library/Kestova/branding/logo.png");
    s.noPhotoSlidePath = QStringLiteral("nophoto.jpg");
    WelcomeSlide withImage;
    withImage.imageFilename = QStringLiteral("welcome-1.jpg");
    WelcomeSlide withoutImage;
    s.welcomeSlides = { withImage, withoutImage };
    s.welcomeMusicPath = QStringLiteral("intro.wav");
    FrameStyle frame;
    frame.swatchPath = QStringLiteral("oak.jpg");
    // The same frame twice gives the same key twice: duplicates are not merged.
    p.frames = { frame, frame };
    RoomScene room;
    room.filename = QStringLiteral("lounge.jpg");
    s.roomScenes = { room };
    AlbumColour linen;
    linen.texture = QStringLiteral("linen.png");
    AlbumColour plain;
    s.albumColours = { linen, plain };
    AlbumColour silk;
    silk.texture = QStringLiteral("silk.jpg");
    s.ribbonColours = { silk };

    QStringList keys;
    // Entries with nothing named (the second track, the slide without an image, the plain colour)
    // give no asset, so 11 keys come from 13 entries.
    for (const SettingsSync::AssetRef &a : SettingsSync::collectAssets(p, paths, QStringLiteral("U")))
        keys << a.key;
    EXPECT_EQ(keys,
        QStringList({ "U/music/old.mp3", "U/music/one.m4a", "U/branding/logo.png", "U/branding/nophoto.jpg",
            "U/branding/welcome-1.jpg", "U/music/intro.wav", "U/frames/oak.jpg", "U/frames/oak.jpg", "U/rooms/lounge.jpg",
            "U/albumswatches/linen.png", "U/albumswatches/silk.jpg" }));

    const auto assets = SettingsSync::collectAssets(p, paths, QStringLiteral("U"));
    EXPECT_EQ(assets[2].localPath, paths.brandingFolder() + "/logo.png");
    // Index 9 is the first album swatch: 2 music, 3 branding, 1 welcome music, 2 frames and 1 room
    // come before it.
    EXPECT_EQ(assets[9],
        (SettingsSync::AssetRef { paths.albumSwatchesFolder() + "/linen.png", "U/albumswatches/linen.png", "image/png" }));
    // The cloud key uses "albumswatches" in lower case while the folder on disk is
    // "albumSwatches".
    EXPECT_TRUE(paths.albumSwatchesFolder().endsWith(QLatin1String("/albumSwatches")));
}

// formatTimestamp writes UTC with milliseconds and a "Z" whatever zone the time carries;
// parseTimestamp needs the "T" and an explicit zone, accepts "Z" or an offset, and turns
// "10:30+01:00" into 09:30 UTC.
TEST(SettingsSyncParts, Timestamps)
{
    const QDateTime t(QDate(2025, 3, 1), QTime(9, 30, 5, 123), Qt::UTC);
    EXPECT_EQ(SettingsSync::formatTimestamp(t), "2025-03-01T09:30:05.123Z");
    EXPECT_EQ(SettingsSync::formatTimestamp(t.toTimeZone(QTimeZone("Europe/Berlin"))), "2025-03-01T09:30:05.123Z");

    // Six fraction digits still read as 123 ms, no fraction gives the whole second (t less 123
    // ms), and a time without a zone, a space for "T", a word or empty text gives no time.
    const std::pair<const char *, std::optional<QDateTime>> cases[] = {
        { "2025-03-01T09:30:05.123Z", t },
        { "2025-03-01T09:30:05.123+00:00", t },
        { "2025-03-01T09:30:05.123456+00:00", t },
        { "2025-03-01T10:30:05.123+01:00", t },
        { "2025-03-01T09:30:05Z", t.addMSecs(-123) },
        { "2025-03-01T09:30:05+00:00", t.addMSecs(-123) },
        { "2025-03-01T09:30:05", std::nullopt },
        { "2025-03-01 09:30:05Z", std::nullopt },
        { "yesterday", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(SettingsSync::parseTimestamp(QString::fromLatin1(text)), expected) << text;
}

// readRemote takes the first element of a JSON array and needs both an object "data" and a string
// "updated_at" that parses as a timestamp; otherwise it returns no row.
TEST(SettingsSyncParts, ReadingTheRow)
{
    const QByteArray data = R"({"settings":{},"frames":[],"customLayouts":[]})";
    const auto row = [&](const QByteArray &stamp) { return "[{\"data\":" + data + ",\"updated_at\":" + stamp + "}]"; };

    // With no fraction in the stamp, updatedAt lands on the whole second.
    const auto remote = SettingsSync::readRemote(row("\"2025-03-01T09:30:05Z\""));
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->updatedAt, QDateTime(QDate(2025, 3, 1), QTime(9, 30, 5), Qt::UTC));

    // No usable row.
    for (const QByteArray &body : { QByteArray("[]"), QByteArray("{}"), QByteArray("[1]"), row("\"soon\""), row("12"),
             row("null"), QByteArray(R"([{"updated_at":"2025-03-01T09:30:05Z"}])") })
        EXPECT_FALSE(SettingsSync::readRemote(body)) << body.toStdString();

    // Broken answers are errors.
    EXPECT_THROW(SettingsSync::readRemote("not json"), JsonReadError);
    // A data object that lacks "customLayouts" throws like text that is not JSON, so an incomplete
    // payload is an error rather than an absent row.
    EXPECT_THROW(
        SettingsSync::readRemote(R"([{"data":{"settings":{},"frames":[]},"updated_at":"2025-03-01T09:30:05Z"}])"), JsonReadError);
}

// The row's list of the files its computer had; none when it has no list
// that can be read, and then the cloud may hold any file under its own name.
TEST(SettingsSyncParts, TheRowsListOfFiles)
{
    // The payload's fields are spliced in so that the list sits beside them inside "data", as
    // rowWriteRequest writes it.
    const QByteArray payload = R"("settings":{},"frames":[],"customLayouts":[])";
    const auto row = [&](const QByteArray &files) {
        return "[{\"data\":{" + payload + files + "},\"updated_at\":\"2025-03-01T09:30:05Z\"}]";
    };
    const QByteArray digest = StudioUploadRecord::entryOf("OAK").sha256;
    const QByteArray oak = R"({"size":3,"sha256":")" + digest + R"("})";
    const QByteArray list = QByteArray(",\"") + SettingsSync::filesKey + "\":";
    struct Case
    {
        const char *name;
        QByteArray files;
        std::optional<SettingsSync::FileList> read;
    };
    // Any flaw in any entry (a text size, a missing or upper-case digest, a path for a digest)
    // drops the whole list, even when another entry is well formed; "{}" is an empty list, unlike
    // no list at all.
    const Case cases[] = {
        { "none", "", std::nullopt },
        { "empty", list + "{}", SettingsSync::FileList {} },
        { "one", list + R"({"frames/oak.jpg":)" + oak + "}",
            SettingsSync::FileList { { QStringLiteral("frames/oak.jpg"), { 3, digest } } } },
        { "as versions before the digests listed them", R"(,"studioFiles":{"frames/oak.jpg":)" + oak + "}", std::nullopt },
        { "not an object", list + "[]", std::nullopt },
        { "a size as text", list + R"({"frames/oak.jpg":{"size":"3","sha256":")" + digest + R"("}})", std::nullopt },
        { "no digest", list + R"({"a":)" + oak + R"(,"b":{"size":3}})", std::nullopt },
        { "a digest in capitals", list + R"({"a":{"size":3,"sha256":")" + digest.toUpper() + R"("}})", std::nullopt },
        { "a path for a digest", list + R"({"a":{"size":3,"sha256":"../../b/x.jpg"}})", std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto remote = SettingsSync::readRemote(row(c.files));
        // A list that cannot be read never rejects the row itself.
        ASSERT_TRUE(remote);
        EXPECT_EQ(remote->files, c.read);
    }
}

TEST(SettingsSyncParts, RefusedAnswersAndStatusTexts)
{
    // The error text, none for a success.
    const auto checkResponse = [](const BackendReply &reply) -> std::optional<QString> {
        // Result converts to true on success; only a failure carries error().
        const Result<void> checked = SettingsSync::checkResponse(reply);
        return checked ? std::nullopt : std::optional<QString>(checked.error());
    };
    BackendReply reply;
    reply.outcome = BackendReply::Outcome::answered;
    reply.status = 409;
    reply.body = QByteArray(500, 'x');
    // A 500-byte body is cut to its first 200 characters after "HTTP 409: ".
    EXPECT_EQ(checkResponse(reply), "HTTP 409: " + QString(200, QLatin1Char('x')));
    // With a body of these two bytes only the prefix is left.
    reply.body = "\xff\xfe";
    EXPECT_EQ(checkResponse(reply), "HTTP 409: ");
    reply.status = 204;
    EXPECT_EQ(checkResponse(reply), std::nullopt);
    // A reply that is not HTTP, with status 0, also counts as success here.
    reply.outcome = BackendReply::Outcome::notHttp;
    reply.status = 0;
    EXPECT_EQ(checkResponse(reply), std::nullopt);
    reply.outcome = BackendReply::Outcome::noAnswer;
    reply.error = QStringLiteral("Connection refused");
    // With no answer at all, the reply's own error text is returned unchanged.
    EXPECT_EQ(checkResponse(reply), "Connection refused");

    EXPECT_EQ(SettingsSync::statusText(QString(80, QLatin1Char('a'))), QString(80, QLatin1Char('a')));
    // The cap is 80 visible characters; the 81st is replaced by an ellipsis.
    EXPECT_EQ(SettingsSync::statusText(QString(81, QLatin1Char('a'))), QString(80, QLatin1Char('a')) + "…");
    // Characters as the user sees them: a flag is one.
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    // Each flag is two code points and four UTF-16 units, so 80 flags (320 units) stay under the
    // cap.
    EXPECT_EQ(SettingsSync::statusText(flag.repeated(80)), flag.repeated(80));
}

// missingAssetsLine gives empty text for no files, names the single key when one is missing, and
// otherwise gives the count, the distinct statuses in the order first met, and the first key.
TEST(SettingsSyncParts, MissingFilesMakeOneLine)
{
    using M = SettingsSync::MissingAsset;
    struct Case
    {
        const char *name;
        std::vector<M> missing;
        QString line;
    };
    const std::vector<Case> cases = {
        { "none", {}, QString() },
        { "one", { { "u/frames/a.jpg", 404 } }, "settings sync: u/frames/a.jpg is not in the cloud (HTTP 404)" },
        { "many, one status", { { "u/albumSwatches/a.png", 404 }, { "u/albumSwatches/b.png", 404 }, { "u/rooms/c.jpg", 404 } },
            "settings sync: 3 files are not in the cloud (HTTP 404), the first u/albumSwatches/a.png" },
        { "two statuses", { { "u/frames/a.jpg", 404 }, { "u/frames/b.jpg", 403 }, { "u/frames/c.jpg", 404 } },
            "settings sync: 3 files are not in the cloud (HTTP 404, HTTP 403), the first u/frames/a.jpg" },
        { "not asked for", { { "u/frames/a.jpg", 0 }, { "u/frames/b.jpg", 404 } },
            "settings sync: 2 files are not in the cloud (not uploaded, HTTP 404), the first u/frames/a.jpg" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsSync::missingAssetsLine(c.missing), c.line);
    }
}

// encode sorts object keys at every depth: "customLayouts" sorts before "frames" and "settings",
// so it opens the bytes.
TEST(SettingsSyncParts, EncodingSortsKeysAtEveryDepth)
{
    ContentStore::SyncPayload p;
    const QByteArray bytes = SettingsSync::encode(p);
    EXPECT_EQ(bytes.left(19), R"({"customLayouts":[])");
    const Json ordered = jsonkit::parseJson(bytes);
    std::string previous;
    // EXPECT_LT keeps the keys strictly rising, so a repeated key would fail as well.
    for (const auto &item : ordered["settings"].items()) {
        EXPECT_LT(previous, item.key());
        previous = item.key();
    }
    // Decoding the sorted bytes gives back an equal payload.
    EXPECT_EQ(ContentStore::SyncPayload::fromSyncJson(ordered), p);
}

// Requests go to m_network, which keeps what is sent (read through sent()), so the tests check
// request form without a backend.
class SettingsSyncRequests : public ::testing::Test
{
protected:
    FakeNetwork m_network;
    BackendClient m_client { BackendConfig::fromValues(
                                 QStringLiteral("https://backend.example.test"), QStringLiteral("sb_publishable_testkey")),
        &m_network };
    StudioComputer m_computer { m_client };
    const QString m_user = QStringLiteral("6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");
};

TEST_F(SettingsSyncRequests, TheFourRequests)
{
    SettingsSync &sync = *m_computer.sync;
    // Before a row ID is set, the default row ID is "studio".
    EXPECT_EQ(sync.rowID(), "studio");
    sync.setRowID(m_user);

    const BackendRequest fetch = sync.fetchRequest();
    EXPECT_EQ(fetch.method, "GET");
    EXPECT_EQ(fetch.request.url().path(), "/rest/v1/kestovaviewer_settings");
    // Query order is fixed: the id filter "eq.<user>" first, then the selected columns.
    const auto items = QUrlQuery(fetch.request.url()).queryItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].first, "id");
    EXPECT_EQ(items[0].second, "eq." + m_user);
    EXPECT_EQ(items[1].first, "select");
    EXPECT_EQ(QUrl::fromPercentEncoding(items[1].second.toUtf8()), "data,updated_at");

    const QDateTime stamp(QDate(2025, 3, 1), QTime(9, 30, 5, 123), Qt::UTC);
    const SettingsSync::FileList files { { QStringLiteral("albumswatches/linen.png"), StudioUploadRecord::entryOf("PNG") } };
    // The write is an upsert: "merge-duplicates" replaces an existing row with the same id, and
    // "return=minimal" asks for no body back.
    const BackendRequest write = sync.rowWriteRequest(m_computer.store->syncPayload(), stamp, files);
    EXPECT_EQ(write.method, "POST");
    EXPECT_EQ(write.request.rawHeader("Prefer"), "resolution=merge-duplicates,return=minimal");
    EXPECT_EQ(write.request.rawHeader("Content-Type"), "application/json");
    const Json row = jsonkit::parseJson(write.body);
    EXPECT_EQ(row["id"], m_user.toStdString());
    EXPECT_EQ(row["updated_at"], "2025-03-01T09:30:05.123Z");
    // "updated_at" is the stamp passed in, not the send time, and "updated_by" must be filled.
    EXPECT_FALSE(row["updated_by"].get<std::string>().empty());
    // The payload, and beside it the files this computer had.
    Json data = row["data"];
    EXPECT_EQ(data[SettingsSync::filesKey],
        jsonkit::parseJson(
            R"({"albumswatches/linen.png":{"size":3,"sha256":")" + StudioUploadRecord::entryOf("PNG").sha256 + R"("}})"));
    // Once the files list is removed, "data" matches encode exactly, so that list is its only
    // addition.
    data.erase(SettingsSync::filesKey);
    EXPECT_EQ(jsonkit::parseJson(SettingsSync::encode(m_computer.store->syncPayload())), data);

    const SettingsSync::AssetRef asset { QStringLiteral("/x/linen.png"), m_user + "/albumswatches/linen.png",
        QStringLiteral("image/png") };
    const StudioUploadRecord::Entry png = StudioUploadRecord::entryOf("PNG");
    const BackendRequest up = sync.uploadRequest(asset, "PNG", png);
    EXPECT_EQ(up.method, "POST");
    // The bytes go under their digest.
    EXPECT_EQ(up.request.url().path(),
        "/storage/v1/object/kestovaviewer-assets/" + m_user + "/albumswatches/" + QString::fromLatin1(png.sha256) + "/linen.png");
    EXPECT_EQ(up.request.rawHeader("Content-Type"), "image/png");
    // x-upsert lets an upload replace an object already at that path.
    EXPECT_EQ(up.request.rawHeader("x-upsert"), "true");
    EXPECT_EQ(up.request.rawHeader("Prefer"), "");
    EXPECT_EQ(up.body, "PNG");

    const BackendRequest down = sync.downloadRequest(asset, png);
    EXPECT_EQ(down.method, "GET");
    // A download with a listed entry hits the same URL as the upload of those bytes.
    EXPECT_EQ(down.request.url(), up.request.url());
    EXPECT_TRUE(down.body.isEmpty());
    // A row that lists no files: the file under its own name.
    EXPECT_EQ(sync.downloadRequest(asset, std::nullopt).request.url().path(),
        "/storage/v1/object/kestovaviewer-assets/" + m_user + "/albumswatches/linen.png");
}

// Without a sign-in a change is still stamped locally, and every entry point returns without
// sending.
TEST_F(SettingsSyncRequests, NothingGoesOutWhileNobodyIsSignedIn)
{
    m_computer.setCompany(QStringLiteral("Changed"));
    EXPECT_TRUE(m_computer.sync->localModifiedAt());
    ASSERT_TRUE(m_computer.firePush());
    ASSERT_TRUE(m_computer.run(&SettingsSync::sync));
    ASSERT_TRUE(m_computer.run(&SettingsSync::forceUpload));
    ASSERT_TRUE(m_computer.run(&SettingsSync::forceDownload));
    // The status stays the default one, with no error reported.
    EXPECT_EQ(m_computer.sync->status(), SyncStatus {});
    EXPECT_TRUE(m_network.sent().isEmpty());
}

// applySyncPayload with the clock a second later leaves folioDirty as it was and schedules no
// push.
TEST_F(SettingsSyncRequests, ApplyingAPayloadIsNotALocalChange)
{
    ContentStore &store = *m_computer.store;
    ContentStore::SyncPayload p = store.syncPayload();
    p.settings.companyName = QStringLiteral("From the cloud");
    m_computer.clock = m_computer.clock.addSecs(1);
    const bool dirty = store.folioDirty();
    store.applySyncPayload(p);
    EXPECT_EQ(store.folioDirty(), dirty);
    EXPECT_FALSE(m_computer.sync->pushPending());
    // The store's own after-save callback stays the sync's.
    store.persist();
    EXPECT_TRUE(m_computer.sync->pushPending());
}
