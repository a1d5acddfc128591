// The local backend against hostile or careless clients: deeply nested JSON,
// multipart and compressed bodies, oversized bodies per route, conflicting
// lengths, and many idle or slow connections held open at once.
#include "BackendTestClient.h"
#include "RawHttpConnection.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QUuid>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using Json = BackendTestClient::Json;

namespace {

// The route limits in these tests: 1 MiB for auth and table routes, 50 MiB for storage.
constexpr size_t kMiB = 1024 * 1024;

// Wraps inner in depth matching brackets: nested(2) is "[[1]]".
std::string nested(size_t depth, const std::string &inner = "1")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// A fresh UUID gives each case a key that no earlier request wrote, so a missing object can only
// mean this request was refused.
std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

} // namespace

// Each test gets a new backend process. port() is for raw sockets that need to send requests
// httplib would not build.
class LocalBackendHardening : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString()); }

    int port() const { return QUrl(backend.origin()).port(); }

    // A request with the publishable key, the given extra header lines and body, as raw text.
    std::string rawRequest(
        const std::string &path, const std::vector<std::string> &headerLines, const std::string &body = {}) const
    {
        // Always a POST carrying Host and the publishable key. No Content-Length is added unless
        // the caller passes one, and the body follows the blank line unchanged.
        std::string text = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + api.key() + "\r\n";
        for (const auto &line : headerLines)
            text += line + "\r\n";
        return text + "\r\n" + body;
    }

    // A plain read after each hostile request shows the server is still serving.
    bool serverAnswers()
    {
        const auto res = api.get("/rest/v1/app_releases", api.headers());
        return res && res->status == 200;
    }

    ksvtest::LocalBackendProcess backend;
    BackendTestClient api { backend };
};

TEST_F(LocalBackendHardening, DeeplyNestedBodiesAreRefusedAndTheServerKeepsAnswering)
{
    // Two shapes of depth: 100,000 arrays, and 100,000 objects each opened with a key.
    const std::string deep = nested(100'000);
    std::string deepObject;
    for (int i = 0; i < 100'000; ++i)
        deepObject += R"({"a":)";
    deepObject += "1" + std::string(100'000, '}');
    struct Case
    {
        const char *name;
        std::string path;
        std::string body;
    };
    // The last case is an object holding 256 arrays, 257 levels in all, one more than the accepted
    // body at the end of the test.
    const std::vector<Case> cases {
        { "sign-up without a token", "/auth/v1/signup", deep },
        { "sign-up metadata", "/auth/v1/signup",
            R"({"email":"deep@example.com","password":"pw-123456","data":)" + nested(100'000, "{}") + "}" },
        { "password grant", "/auth/v1/token?grant_type=password", deepObject },
        { "table insert", "/rest/v1/app_errors", R"({"message":"deep","context":)" + deep + "}" },
        { "nesting just past the bound", "/rest/v1/app_feedback", R"({"message":)" + nested(256) + "}" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto res = api.post(
            c.path, c.path.rfind("/auth/", 0) == 0 ? httplib::Headers { { "apikey", api.key() } } : api.headers(), c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_TRUE(serverAnswers());
    }
    // None of the refused bodies left a row behind.
    EXPECT_TRUE(backend.rows(QStringLiteral("app_errors")).isEmpty());
    EXPECT_TRUE(backend.rows(QStringLiteral("app_feedback")).isEmpty());

    // Nesting up to the bound is ordinary JSON: the object and 255 arrays inside it.
    const auto res = api.post("/rest/v1/app_errors", api.headers(), R"({"message":"ok","context":)" + nested(255) + "}");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201);
    EXPECT_EQ(backend.rows(QStringLiteral("app_errors")).size(), 1);
}

TEST_F(LocalBackendHardening, MultipartUploadStoresItsOneFileOrIsRefused)
{
    const std::string boundary = "----formdata-kestova-7d41";
    // Every byte of the literal, the zero byte too, and nothing past it.
    constexpr char fileBytes[] = "%PDF-1.4\r\n--not a boundary\r\n\x00\xff end";
    // sizeof minus one drops only the literal's terminator. The length constructor keeps the
    // embedded zero byte that a C string would cut off. The fake boundary line inside the file
    // checks that only the real boundary splits parts.
    const std::string file(fileBytes, sizeof fileBytes - 1);
    const auto part = [&](const std::string &disposition, const std::string &type, const std::string &content) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; " + disposition + "\r\n"
            + (type.empty() ? "" : "Content-Type: " + type + "\r\n") + "\r\n" + content + "\r\n";
    };
    const std::string cacheField = part(R"(name="cacheControl")", {}, "3600");
    // The file part is found by its filename, even though its field name is empty.
    const std::string filePart = part(R"(name=""; filename="blob")", "application/pdf", file);
    const std::string end = "--" + boundary + "--\r\n";
    const std::string multipartType = "multipart/form-data; boundary=" + boundary;

    // What a browser client sends for a file: a cache field and the file.
    // Order PDFs come from signed-in studios only.
    const auto ada = api.signUp("ada@example.com");
    ASSERT_FALSE(ada.accessToken.empty());
    const std::string key = ada.userId + "/order.pdf";
    auto res = api.post(
        "/storage/v1/object/incoming-orders/" + key, api.headers(ada.accessToken), cacheField + filePart + end, multipartType);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    // The stored bytes must equal the file exactly, without the multipart framing or the cache
    // field.
    EXPECT_EQ(backend.object(QStringLiteral("incoming-orders"), QString::fromStdString(key)), QByteArray::fromStdString(file));
    res = api.get("/storage/v1/object/incoming-orders/" + key, api.headers(backend.serviceKey().toStdString()));
    ASSERT_TRUE(res);
    // The part's Content-Type is kept with the object and sent back when it is read with the
    // service key.
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/pdf");

    struct Refused
    {
        const char *name;
        std::string body;
    };
    // Exactly one file is required: a body with none or with two is refused, and nothing is stored
    // under its key.
    const std::vector<Refused> refused {
        { "no file", cacheField + end },
        { "two files", filePart + part(R"(name="second"; filename="b.pdf")", "application/pdf", "x") + end },
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        const std::string refusedKey = ada.userId + "/" + newId() + ".pdf";
        res = api.post("/storage/v1/object/incoming-orders/" + refusedKey, api.headers(ada.accessToken), r.body, multipartType);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_FALSE(backend.object(QStringLiteral("incoming-orders"), QString::fromStdString(refusedKey)));
    }
}

TEST_F(LocalBackendHardening, CompressedBodiesAreRefusedUnread)
{
    // A short gzip stream, sent as it is.
    static const char gzipMessage[] = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\xca\x4d\x2d\x2e\x4e\x4c\x4f"
                                      "\x55\xb2\x52\xca\xc8\x54\xaa\x05\x00\x33\x94\xd6\xbd\x10\x00\x00\x00";
    // Four megabytes of JSON in a few kilobytes, past every limit once inflated.
    const QByteArray bomb = qCompress(QByteArray(R"({"message":")") + QByteArray(4 * kMiB, 'a') + QByteArray("\"}")).mid(4);
    struct Case
    {
        const char *encoding;
        std::string path;
        std::string body;
    };
    const std::vector<Case> cases {
        { "gzip", "/rest/v1/app_errors", std::string(gzipMessage, sizeof gzipMessage - 1) },
        { "deflate", "/rest/v1/app_errors", bomb.toStdString() },
        { "deflate", "/auth/v1/signup", bomb.toStdString() },
        { "gzip", "/storage/v1/object/incoming-orders/" + newId() + "/order.pdf",
            std::string(gzipMessage, sizeof gzipMessage - 1) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.encoding + (" to " + c.path));
        // Raw sockets, because the test needs both the status line and whether the server closed
        // the connection.
        RawHttpConnection connection(port());
        ASSERT_TRUE(connection.isConnected());
        connection.send(rawRequest(c.path,
            { "Content-Type: application/json", std::string("Content-Encoding: ") + c.encoding,
                "Content-Length: " + std::to_string(c.body.size()) },
            c.body));
        const std::string answer = connection.readAll();
        EXPECT_EQ(RawHttpConnection::statusOf(answer), 415) << answer;
        EXPECT_TRUE(connection.closedByPeer());
    }
    EXPECT_TRUE(backend.rows(QStringLiteral("app_errors")).isEmpty());
    EXPECT_TRUE(serverAnswers());
}

TEST_F(LocalBackendHardening, OversizedBodiesGet413ByRoute)
{
    // A new folder, so none of these sizes collides with an object already stored.
    const std::string storageKey = "/storage/v1/object/incoming-orders/" + newId();
    // Declared lengths are refused before a byte of the body is read.
    struct Declared
    {
        std::string path;
        size_t length;
    };
    // Each length is one byte past the route's limit.
    const std::vector<Declared> declared {
        { "/auth/v1/signup", kMiB + 1 },
        { "/auth/v1/token?grant_type=password", kMiB + 1 },
        { "/rest/v1/app_errors", kMiB + 1 },
        { storageKey + "/huge.pdf", 50 * kMiB + 1 },
    };
    for (const auto &d : declared) {
        SCOPED_TRACE(d.path);
        RawHttpConnection connection(port());
        ASSERT_TRUE(connection.isConnected());
        // Only headers are sent, no body, so the 413 must come from the declared length alone.
        connection.send(rawRequest(d.path, { "Content-Type: application/json", "Content-Length: " + std::to_string(d.length) }));
        // A refused POST waits up to five seconds for the body it drains
        // before the server closes: wait well past that for the close.
        const std::string answer = connection.readAll(15000);
        EXPECT_EQ(RawHttpConnection::statusOf(answer), 413) << answer;
        EXPECT_TRUE(connection.closedByPeer());
    }

    // A body sent in chunks, without a length, is measured once read.
    const std::string big = R"({"message":")" + std::string(kMiB, 'a') + "\"}";
    // Without a known length, httplib sends the body chunked, so the server cannot refuse it from
    // a header and must count bytes as they arrive.
    httplib::Client chunked("127.0.0.1", port());
    chunked.set_read_timeout(60, 0);
    auto res = chunked.Post(
        "/rest/v1/app_errors", api.headers(),
        [&big](size_t offset, httplib::DataSink &sink) {
            // The body is sent in 64 KiB pieces. Its size is 12 + 1,048,576 + 2 = 1,048,590 bytes:
            // sixteen full pieces, then 14 bytes, and done() marks the end.
            const size_t n = std::min<size_t>(64 * 1024, big.size() - offset);
            sink.write(big.data() + offset, n);
            if (offset + n == big.size())
                sink.done();
            return true;
        },
        "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_TRUE(backend.rows(QStringLiteral("app_errors")).isEmpty());

    // Up to its limit a route takes the body; storage takes more than the tables.
    const std::string atLimit = R"({"message":")" + std::string(kMiB - 14, 'a') + "\"}";
    ASSERT_EQ(atLimit.size(), kMiB);
    res = api.post("/rest/v1/app_errors", api.headers(), atLimit);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201);
    // Two MiB is over the table limit but well under the storage limit.
    const std::string file(2 * kMiB, 'p');
    const auto ada = api.signUp("ada@example.com");
    // Into the sender's own folder, the only one that takes her PDFs.
    res = api.post(
        "/storage/v1/object/incoming-orders/" + ada.userId + "/order.pdf", api.headers(ada.accessToken), file, "application/pdf");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto stored = backend.object(QStringLiteral("incoming-orders"), QString::fromStdString(ada.userId + "/order.pdf"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), qsizetype(file.size()));
}

TEST_F(LocalBackendHardening, EarlyRefusalsReachClientsThatSendTheWholeBodyFirst)
{
    // Larger than the socket buffers, so a server that closes without reading
    // the rest resets the connection under the client's feet.
    const std::string body = R"({"message":")" + std::string(4 * kMiB, 'a') + "\"}";
    const std::string length = "Content-Length: " + std::to_string(body.size());
    struct Case
    {
        const char *what;
        std::string request;
        int status;
    };
    std::string noKey = rawRequest("/rest/v1/app_errors", { "Content-Type: application/json", length }, body);
    // The first seven characters "apikey:" are overwritten by "x-other", so the line becomes
    // "x-other: <key>": the key is sent under a name the server does not read.
    noKey.replace(noKey.find("apikey: "), 7, "x-other");
    std::string wrongKey = rawRequest("/rest/v1/app_errors", { "Content-Type: application/json", length }, body);
    wrongKey.replace(wrongKey.find(api.key()), api.key().size(), "not-the-key");
    // A compressed body is drained as the library reads it, inflated: one that
    // does not shrink keeps it past the socket buffers.
    QByteArray noise(4 * kMiB, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char &byte : noise) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    const std::string deflated = qCompress(noise).mid(4).toStdString();
    const std::string deflatedLength = "Content-Length: " + std::to_string(deflated.size());
    // The unknown route still gets 415, not a not-found answer, so the encoding check applies to
    // any path.
    const std::vector<Case> cases {
        { "no key", noKey, 401 },
        { "wrong key", wrongKey, 401 },
        { "compressed",
            rawRequest("/rest/v1/app_errors", { "Content-Type: application/json", "Content-Encoding: deflate", deflatedLength },
                deflated),
            415 },
        { "over the route's limit", rawRequest("/auth/v1/signup", { "Content-Type: application/json", length }, body), 413 },
        { "unknown route",
            rawRequest("/nowhere", { "Content-Type: application/json", "Content-Encoding: deflate", deflatedLength }, deflated),
            415 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RawHttpConnection connection(port());
        ASSERT_TRUE(connection.isConnected());
        EXPECT_TRUE(connection.send(c.request));
        const std::string answer = connection.readAll();
        EXPECT_EQ(RawHttpConnection::statusOf(answer), c.status) << answer.substr(0, 200);
        // A single answer shows the unread body was never parsed as further requests.
        EXPECT_EQ(RawHttpConnection::answerCount(answer), 1);
        EXPECT_TRUE(connection.closedByPeer());
    }
    EXPECT_TRUE(backend.rows(QStringLiteral("app_errors")).isEmpty());
    EXPECT_TRUE(serverAnswers());
}

TEST_F(LocalBackendHardening, ConflictingContentLengthsAre400AndCloseTheConnection)
{
    // row is 17 bytes. hidden is a complete request, so reading only row's length would leave
    // hidden to be taken as a second request.
    const std::string row = R"({"message":"one"})";
    // With the first length taken, the rest of the body would be read as a request of its own.
    const std::string hidden = "POST /rest/v1/app_errors HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + api.key()
        + "\r\nContent-Type: application/json\r\nContent-Length: 19\r\n\r\n" + R"({"message":"hidden"})";
    const std::string both = std::to_string(row.size() + hidden.size());
    // The cases are the two lengths in either order, a number with trailing letters, and two
    // lengths in one comma list.
    const std::vector<std::vector<std::string>> conflicting {
        { std::to_string(row.size()), both },
        { both, std::to_string(row.size()) },
        { std::to_string(row.size()) + "abc" },
        { std::to_string(row.size()) + ", " + both },
    };
    for (const auto &lengths : conflicting) {
        SCOPED_TRACE(lengths.front());
        std::vector<std::string> headers { "Content-Type: application/json" };
        for (const auto &l : lengths)
            headers.push_back("Content-Length: " + l);
        RawHttpConnection connection(port());
        ASSERT_TRUE(connection.isConnected());
        connection.send(rawRequest("/rest/v1/app_errors", headers, row + hidden));
        const std::string answer = connection.readAll();
        EXPECT_EQ(RawHttpConnection::statusOf(answer), 400) << answer;
        EXPECT_EQ(RawHttpConnection::answerCount(answer), 1) << answer;
        EXPECT_TRUE(connection.closedByPeer());
    }
    // Neither row nor the hidden request was stored.
    EXPECT_TRUE(backend.rows(QStringLiteral("app_errors")).isEmpty());

    // The same length twice is no conflict.
    RawHttpConnection connection(port());
    ASSERT_TRUE(connection.isConnected());
    const std::string length = "Content-Length: " + std::to_string(row.size());
    // With Connection: close the server ends the connection after answering, so reading everything
    // finishes.
    connection.send(
        rawRequest("/rest/v1/app_errors", { "Content-Type: application/json", "Connection: close", length, length }, row));
    const std::string answer = connection.readAll();
    EXPECT_EQ(RawHttpConnection::statusOf(answer), 201) << answer;
    EXPECT_EQ(backend.rows(QStringLiteral("app_errors")).size(), 1);
}

TEST_F(LocalBackendHardening, NormalRequestIsAnsweredWhileManyConnectionsAreHeld)
{
    std::vector<std::unique_ptr<RawHttpConnection>> held;
    // Forty idle connections and forty with unfinished headers stay open together for the whole
    // test.
    for (int i = 0; i < 40; ++i) {
        held.push_back(std::make_unique<RawHttpConnection>(port()));
        ASSERT_TRUE(held.back()->isConnected());
    }
    // Slow clients: headers begun and never finished.
    for (int i = 0; i < 40; ++i) {
        held.push_back(std::make_unique<RawHttpConnection>(port()));
        ASSERT_TRUE(held.back()->send("GET /rest/v1/app_releases HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "));
    }

    // A new client each round must still get 200 in under a second while all eighty connections
    // are held.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QElapsedTimer timer;
        timer.start();
        BackendTestClient fresh(backend);
        const auto res = fresh.get("/rest/v1/app_releases", fresh.headers());
        EXPECT_TRUE(res && res->status == 200);
        EXPECT_LT(timer.elapsed(), 1000);
    }
}
