// The backend client never follows a redirect: an origin answering 3xx would
// otherwise pass the key, the user's token and the body (a password or a
// refresh token) on to wherever it points.
#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "cloud/FileTokenStore.h"
#include "platform/Preferences.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

const QString kKey = QStringLiteral("sb_publishable_redirectTestKeyForTheClient01");
const QString kUser = QStringLiteral("6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");

// One HTTP server on a free port of 127.0.0.1, serving from its own thread.
class LoopbackServer
{
public:
    explicit LoopbackServer(httplib::Server::Handler handler)
    {
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LoopbackServer()
    {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
};

} // namespace

class BackendRedirect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GT(m_elsewhere.port(), 0);
        ASSERT_GT(m_origin.port(), 0);
        m_client = std::make_unique<BackendClient>(BackendConfig::fromValues(m_origin.origin(), kKey));
        ASSERT_TRUE(m_client->usable());
    }

    BackendReply sendAndWait(const BackendRequest &request)
    {
        std::optional<BackendReply> reply;
        m_client->send(request, m_client.get(), [&reply](const BackendReply &r) { reply = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 30'000));
        return reply.value_or(BackendReply {});
    }

    std::atomic<int> m_status { 307 };
    std::atomic<int> m_reached { 0 };
    std::mutex m_mutex;
    std::string m_seen; // headers and body of whatever reached the other port
    // Would accept anything, as a hostile host would.
    LoopbackServer m_elsewhere { [this](const httplib::Request &req, httplib::Response &res) {
        ++m_reached;
        std::lock_guard lock(m_mutex);
        for (const auto &[name, value] : req.headers)
            m_seen += name + ": " + value + "\n";
        m_seen += req.body;
        res.set_content(R"({"access_token":"a","refresh_token":"r","user":{"id":"6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b"}})",
            "application/json");
    } };
    LoopbackServer m_origin { [this](const httplib::Request &req, httplib::Response &res) {
        res.status = m_status;
        res.set_header("Location", m_elsewhere.origin().toStdString() + req.path);
    } };
    std::unique_ptr<BackendClient> m_client;
};

TEST_F(BackendRedirect, NoRequestFollowsARedirect)
{
    const auto withToken = [](BackendRequest r) {
        r.request.setRawHeader("Authorization", "Bearer user-access-token");
        return r;
    };
    struct Case
    {
        const char *name;
        BackendRequest request;
    };
    const std::vector<Case> cases {
        { "sign-in",
            m_client->authRequest(QStringLiteral("token?grant_type=password"),
                Json { { "email", "ada@example.com" }, { "password", "secret-password" } }) },
        { "session refresh",
            m_client->authRequest(
                QStringLiteral("token?grant_type=refresh_token"), Json { { "refresh_token", "secret-refresh-token" } }) },
        { "profile read", withToken(m_client->readRow(QStringLiteral("profiles"), kUser, QStringLiteral("*"))) },
        { "profile save", withToken(m_client->upsertRow(QStringLiteral("profiles"), Json { { "id", kUser.toStdString() } })) },
        { "error report", m_client->insertRow(QStringLiteral("app_errors"), Json { { "message", "boom" } }) },
    };
    for (const int status : { 301, 302, 303, 307, 308 }) {
        m_status = status;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name + (" answered " + std::to_string(status)));
            ASSERT_FALSE(c.request.refused());
            const BackendReply reply = sendAndWait(c.request);
            EXPECT_EQ(reply.outcome, BackendReply::Outcome::answered);
            EXPECT_EQ(reply.status, status);
            EXPECT_FALSE(reply.success());
        }
    }
    EXPECT_EQ(m_reached, 0);
    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_seen, "");
}

TEST_F(BackendRedirect, SignInThroughARedirectFailsWithTheUsualText)
{
    QTemporaryDir dir;
    Preferences prefs(dir.filePath(QStringLiteral("prefs.conf")));
    FileTokenStore tokens(dir.filePath(QStringLiteral("tokens.json")));
    AuthManager auth(*m_client, prefs, tokens);

    bool finished = false;
    auth.signIn(QStringLiteral("ada@example.com"), QStringLiteral("secret-password"), [&finished] { finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 30'000));

    EXPECT_EQ(auth.errorMessage(), QStringLiteral("HTTP 307"));
    EXPECT_NE(auth.state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_reached, 0);
    std::optional<StoredTokens> stored;
    tokens.load(&auth, [&stored](const StoredTokens &t) { stored = t; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, 30'000));
    EXPECT_TRUE(stored->refreshToken.isEmpty());
}
