// Storage of the local backend: uploads with and without upsert, downloads,
// bucket access rules and untrusted object keys.
#include "BackendTestClient.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Sent by upload() when upsert is true and by the crafted-key loop. Without it, writing over an
// existing object answers 409, while a new object is still stored with 200.
const httplib::Headers kUpsert { { "x-upsert", "true" } };

} // namespace

// Each test gets its own backend process and a freshly signed-up user. backend must stay declared
// before api, because members are built in declaration order and api is built from backend.
class LocalBackendStorage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure inside SetUp skips the test body, so no test runs against a backend that
        // did not start; errorString() tells why it failed.
        ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString());
        ada = api.signUp("ada@example.com");
        // Every storage key below starts with ada's user id as its first folder, so an empty id
        // would silently test a different folder layout.
        ASSERT_FALSE(ada.userId.empty());
    }

    // Posts the bytes to /storage/v1/object/<path> and adds x-upsert only when upsert is true.
    // Returns the HTTP status, or -1 when no answer came, so callers can compare the result
    // directly with the expected status. For example, upload("b/u/a.png", "x", token, false) sends
    // no x-upsert header and uses the default type image/png.
    int upload(const std::string &path, const std::string &bytes, const std::string &bearer, bool upsert,
        const std::string &type = "image/png")
    {
        const auto res
            = api.post("/storage/v1/object/" + path, api.headers(bearer, upsert ? kUpsert : httplib::Headers {}), bytes, type);
        return res ? res->status : -1;
    }

    ksvtest::LocalBackendProcess backend;
    BackendTestClient api { backend };
    BackendTestClient::Session ada;
};

TEST_F(LocalBackendStorage, UploadDownloadAndOverwrite)
{
    // The key contains a space and is sent as is, and the download below uses the same string, so
    // both requests name the same object.
    const std::string path = "kestovaviewer-assets/" + ada.userId + "/music/Song One.mp3";
    EXPECT_EQ(upload(path, "first", ada.accessToken, true, "audio/mpeg"), 200);

    auto res = api.get("/storage/v1/object/" + path, api.headers(ada.accessToken));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "first");
    // The type given at upload is what the download reports, so it is stored with the object.
    EXPECT_EQ(res->get_header_value("Content-Type"), "audio/mpeg");

    // Without x-upsert an existing object stays as it is.
    EXPECT_EQ(upload(path, "second", ada.accessToken, false, "audio/mpeg"), 409);
    // backend.object() reads the stored bytes straight from the backend with the key relative to
    // the bucket, proving that the 409 left the content untouched rather than only reporting a
    // refusal.
    EXPECT_EQ(backend.object(QStringLiteral("kestovaviewer-assets"),
                  QString::fromStdString(ada.userId) + QStringLiteral("/music/Song One.mp3")),
        QByteArray("first"));

    EXPECT_EQ(upload(path, "third", ada.accessToken, true, "audio/mpeg"), 200);
    res = api.get("/storage/v1/object/" + path, api.headers(ada.accessToken));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "third");

    // A new object needs no x-upsert; binary bytes come back unchanged.
    const std::string binary("\x00\xff\x10png\r\n", 8);
    // No type is given, so the default image/png is sent; the NUL byte and CR LF in the data must
    // survive the round trip.
    EXPECT_EQ(upload("kestovaviewer-assets/" + ada.userId + "/branding/logo.png", binary, ada.accessToken, false), 200);
    res = api.get("/storage/v1/object/kestovaviewer-assets/" + ada.userId + "/branding/logo.png", api.headers(ada.accessToken));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, binary);

    // A missing object in a real bucket and any object in an unknown bucket both answer 404, so
    // the status does not reveal which part was missing.
    for (const std::string &missing :
        { "kestovaviewer-assets/" + ada.userId + "/music/none.mp3", "no-such-bucket/" + ada.userId + "/a.png" }) {
        SCOPED_TRACE(missing);
        res = api.get("/storage/v1/object/" + missing, api.headers(ada.accessToken));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
}

TEST_F(LocalBackendStorage, StudioFilesBelongToTheUserNamedByTheirFolder)
{
    const auto bob = api.signUp("bob@example.com");
    const std::string path = "kestovaviewer-assets/" + ada.userId + "/rooms/lounge.jpg";
    ASSERT_EQ(upload(path, "ada's room", ada.accessToken, true), 200);

    // An empty bearer stands for a request that carries no user token, labelled here as the
    // publishable key.
    const struct
    {
        const char *who;
        std::string bearer;
    } others[] = { { "another user", bob.accessToken }, { "publishable key", {} } };
    for (const auto &o : others) {
        SCOPED_TRACE(o.who);
        const auto read = api.get("/storage/v1/object/" + path, api.headers(o.bearer));
        ASSERT_TRUE(read);
        // Reading someone else's object answers 404, the same as a missing object, not 403.
        EXPECT_EQ(read->status, 404);
        // Writes are refused with 403 both over the existing object and under a new key in ada's
        // folder.
        EXPECT_EQ(upload(path, "replaced", o.bearer, true), 403);
        EXPECT_EQ(upload("kestovaviewer-assets/" + ada.userId + "/rooms/new.jpg", "planted", o.bearer, true), 403);
    }
    // Keys outside the caller's own folder are refused too.
    EXPECT_EQ(upload("kestovaviewer-assets/music/shared.mp3", "x", ada.accessToken, true), 403);

    // Checked directly in storage: none of the refused writes above changed ada's object.
    EXPECT_EQ(backend.object(QStringLiteral("kestovaviewer-assets"),
                  QString::fromStdString(ada.userId) + QStringLiteral("/rooms/lounge.jpg")),
        QByteArray("ada's room"));
    // The refused upload of new.jpg must not have left an object behind.
    EXPECT_FALSE(backend.object(
        QStringLiteral("kestovaviewer-assets"), QString::fromStdString(ada.userId) + QStringLiteral("/rooms/new.jpg")));
}

TEST_F(LocalBackendStorage, OrderPdfsCanBeDroppedOffBySignedInUsersButNotReadOrReplaced)
{
    // Into the sender's own folder, the only one that takes the sender's PDFs.
    const QString name = QString::fromStdString(ada.userId) + QLatin1Char('/')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".pdf");
    // The key is <user id>/<upper-case UUID>.pdf in the incoming-orders bucket; the random UUID
    // gives a name no earlier request used.
    const std::string path = "incoming-orders/" + name.toStdString();
    // Only a studio that is signed in may drop an order off.
    EXPECT_EQ(upload(path, "%PDF-1.4 anonymous", {}, false, "application/pdf"), 403);
    // The refused anonymous upload stored nothing under the name.
    EXPECT_FALSE(backend.object(QStringLiteral("incoming-orders"), name));
    EXPECT_EQ(upload(path, "%PDF-1.4 order", ada.accessToken, false, "application/pdf"), 200);

    const auto bob = api.signUp("bob@example.com");
    // Three callers: no user token, the sender, and another user. Reads answer 404 for all of
    // them, including the sender, and every upsert is refused with 403.
    for (const std::string &bearer : { std::string(), ada.accessToken, bob.accessToken }) {
        const auto read = api.get("/storage/v1/object/" + path, api.headers(bearer));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->status, 404);
        EXPECT_EQ(upload(path, "%PDF-1.4 forged", bearer, true, "application/pdf"), 403);
        // Only the sender may drop off in her folder, and not over her own PDF.
        EXPECT_EQ(upload(path, "%PDF-1.4 forged", bearer, false, "application/pdf"), bearer == ada.accessToken ? 409 : 403);
    }
    // After all the forged attempts, the stored PDF still holds the sender's original bytes.
    EXPECT_EQ(backend.object(QStringLiteral("incoming-orders"), name), QByteArray("%PDF-1.4 order"));
}

TEST(LocalBackendStorageLimit, ObjectsAboveTheSizeLimitAreRefused)
{
    // A fixture-free test, because it needs a backend started with an 8-byte object limit.
    ksvtest::LocalBackendProcess backend({ QStringLiteral("--max-object-bytes"), QStringLiteral("8") });
    ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString());
    BackendTestClient api(backend);
    const auto ada = api.signUp("ada@example.com");
    const std::string folder = "/storage/v1/object/kestovaviewer-assets/" + ada.userId + "/";

    // "8 bytes!" is exactly 8 bytes and is accepted, while the 9-byte body below gets 413, so the
    // limit itself is allowed.
    auto res = api.post(folder + "small.txt", api.headers(ada.accessToken), "8 bytes!", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    res = api.post(folder + "large.txt", api.headers(ada.accessToken), "nine byte", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    // The refusal carries a JSON body whose error field names the reason.
    EXPECT_EQ(BackendTestClient::parse(res).value("error", ""), "Payload too large");
    // The oversized body must not be stored, not even partly.
    EXPECT_FALSE(backend.object(
        QStringLiteral("kestovaviewer-assets"), QString::fromStdString(ada.userId) + QStringLiteral("/large.txt")));
}

TEST_F(LocalBackendStorage, CraftedKeysNeverLeaveTheDataFolder)
{
    // Id128 gives 32 hex digits without braces or dashes, so the marker is unique to this run and
    // the temp-folder scan below cannot match leftovers from other runs.
    const QString marker = QStringLiteral("escape-") + QUuid::createUuid().toString(QUuid::Id128);
    const std::string m = marker.toStdString();
    const std::string base = "/storage/v1/object/kestovaviewer-assets/" + ada.userId + "/";
    // Each key tries to climb or reset its path: dot segments, percent-encoded dots and slashes,
    // backslashes, empty segments, a leading slash, or an escape from the bucket itself.
    const std::string crafted[] = {
        base + "../../../../" + m,
        base + "%2e%2e/%2e%2e/%2e%2e/" + m,
        base + "..%2f..%2f..%2f" + m,
        base + "music/../../" + m,
        base + "./" + m,
        base + "music//" + m,
        base + "..\\..\\" + m,
        base + "%2F..%2F" + m,
        "/storage/v1/object/kestovaviewer-assets/%2Ftmp%2F" + m,
        "/storage/v1/object/..%2F..%2F" + m + "/x",
    };
    for (const auto &path : crafted) {
        SCOPED_TRACE(path);
        const auto res = api.post(path, api.headers(ada.accessToken, kUpsert), "payload", "text/plain");
        ASSERT_TRUE(res);
        // The status must be a 4xx client error, so a crafted key is refused and never crashes the
        // server with a 5xx.
        EXPECT_GE(res->status, 400);
        EXPECT_LT(res->status, 500);
        const auto read = api.get(path, api.headers(ada.accessToken));
        ASSERT_TRUE(read);
        EXPECT_GE(read->status, 400);
    }
    // Odd but harmless names are stored like any other.
    ASSERT_EQ(upload("kestovaviewer-assets/" + ada.userId + "/music/..." + m, "dots", ada.accessToken, true), 200);

    // The server's temporary root holds only the data folder and the port file...
    const QDir root(backend.rootDir());
    // Hidden entries are listed too, so exactly data and port, and nothing a crafted key could
    // have created, may sit in the server's root.
    EXPECT_EQ(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList { QStringLiteral("data"), QStringLiteral("port") }));
    // ...the marker appears nowhere under the temporary folder...
    QDirIterator it(QDir::tempPath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    // The whole temp folder is walked recursively and every path is checked, so a file escaping
    // through any crafted key would be caught by its marker.
    while (it.hasNext())
        EXPECT_FALSE(it.next().contains(marker)) << qPrintable(it.filePath());
    // ...and stored objects are named by digest only.
    const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
    // Only the accepted "..." object was stored, since every crafted upload was refused; its key
    // holds the marker, so the 64 lowercase hex character name shows keys never become file names.
    const QStringList objects
        = QDir(backend.dataDir() + QStringLiteral("/objects")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(objects.size(), 1);
    for (const QString &name : objects)
        EXPECT_TRUE(digest.match(name).hasMatch()) << qPrintable(name);
}
