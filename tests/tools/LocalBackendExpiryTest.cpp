// Token lifetimes of the local backend, run in-process with a settable clock.
#include "localbackend/BackendServer.h"

#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

using ksvbackend::Json;

namespace {

// The same key configures the in-process server and goes as apikey on every request.
const std::string kKey = "sb_publishable_expiryTestKeyForLocalBackend01";

} // namespace

class LocalBackendExpiry : public ::testing::Test
{
protected:
    // The server reads time from a lambda, start plus offset seconds, so a test moves the clock by
    // storing into offset. offset is atomic because the server thread reads it while the test
    // thread writes. bind(0) lets the system choose a free port, and run blocks on its own thread.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<ksvbackend::BackendServer>(ksvbackend::BackendConfig {
            dir.path().toStdString(), kKey, {}, [this] { return start + std::chrono::seconds(offset.load()); } });
        port = server->bind(0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }

    // stop is called before join so that run can return; the checks also cover a SetUp that failed
    // before the server or thread existed.
    void TearDown() override
    {
        if (server)
            server->stop();
        if (thread.joinable())
            thread.join();
    }

    httplib::Result auth(const std::string &endpoint, const Json &body)
    {
        return client->Post("/auth/v1/" + endpoint, httplib::Headers { { "apikey", kKey } }, body.dump(), "application/json");
    }

    // Returns -1 when there is no answer; message is filled only when an answer came.
    int readProfile(const std::string &token, const std::string &userId, std::string *message = nullptr)
    {
        const auto res = client->Get(
            "/rest/v1/profiles?id=eq." + userId, httplib::Headers { { "apikey", kKey }, { "Authorization", "Bearer " + token } });
        if (res && message)
            *message = Json::parse(res->body, nullptr, false).value("message", "");
        return res ? res->status : -1;
    }

    QTemporaryDir dir;
    // start is fixed when the fixture is built and offset starts at 0, so every server time is an
    // exact whole-second shift from this instant.
    const std::chrono::system_clock::time_point start = std::chrono::system_clock::now();
    std::atomic<long long> offset { 0 };
    std::unique_ptr<ksvbackend::BackendServer> server;
    std::thread thread;
    int port = 0;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(LocalBackendExpiry, AccessTokensLastAnHourAndRefreshTokensThirtyDays)
{
    const auto up = auth("signup", Json { { "email", "ada@example.com" }, { "password", "correct horse" } });
    ASSERT_TRUE(up);
    ASSERT_EQ(up->status, 200) << up->body;
    const Json session = Json::parse(up->body);
    const std::string userId = session["user"]["id"];
    // At offset 0 the session expires one hour after start: with start at T seconds since the
    // epoch, the expected value is T + 3600.
    EXPECT_EQ(session["expires_at"].get<long long>(),
        std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count() + 3600);

    // At 3599 seconds the token still works; at 3600 it is refused, so expiry takes effect at
    // exactly one hour.
    offset = 3599;
    EXPECT_EQ(readProfile(session["access_token"], userId), 200);
    offset = 3600;
    std::string message;
    EXPECT_EQ(readProfile(session["access_token"], userId, &message), 401);
    EXPECT_EQ(message, "JWT expired");

    // The refresh token outlives the access token and yields a working one.
    const auto refreshed = auth("token?grant_type=refresh_token", Json { { "refresh_token", session["refresh_token"] } });
    ASSERT_TRUE(refreshed);
    ASSERT_EQ(refreshed->status, 200);
    const Json second = Json::parse(refreshed->body);
    EXPECT_EQ(readProfile(second["access_token"], userId), 200);

    // The second refresh token was issued at offset 3600, so this offset makes it exactly 30 days
    // old (2,592,000 seconds), and it must already be refused.
    offset = 3600 + 30 * 24 * 3600;
    const auto stale = auth("token?grant_type=refresh_token", Json { { "refresh_token", second["refresh_token"] } });
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 400);
    EXPECT_EQ(Json::parse(stale->body).value("error", ""), "invalid_grant");
}
