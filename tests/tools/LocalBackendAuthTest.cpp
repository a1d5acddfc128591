// Accounts of the local backend: sign-up, sign-in, refresh rotation, API key.
#include "BackendTestClient.h"

#include <gtest/gtest.h>

using Json = BackendTestClient::Json;

// Google Test builds a new fixture for each test, so every test gets its own backend process. api
// is declared after backend, so it is constructed after it and can read the key and port.
class LocalBackendAuth : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp ends the test before its body runs.
    void SetUp() override { ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString()); }

    ksvtest::LocalBackendProcess backend;
    BackendTestClient api { backend };
};

TEST_F(LocalBackendAuth, SignUpReturnsASessionAndSignInFindsTheSameAccount)
{
    // The email has surrounding spaces and capitals; the answer checked below must hold it trimmed
    // and lowercased.
    const auto res = api.auth("signup",
        Json { { "email", " Ada@Example.com " }, { "password", "correct horse" },
            { "data", { { "first_name", "Ada" }, { "last_name", "Lux" }, { "company", "Studio" } } } });
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const Json up = Json::parse(res->body);
    EXPECT_EQ(up["token_type"], "bearer");
    EXPECT_EQ(up["expires_in"], 3600);
    EXPECT_EQ(up["user"]["email"], "ada@example.com");
    EXPECT_EQ(up["user"]["user_metadata"]["company"], "Studio");
    const auto signedUp = BackendTestClient::sessionOf(res->body);
    ASSERT_FALSE(signedUp.userId.empty());
    // The length bound only checks that the token is not trivially short.
    EXPECT_GE(signedUp.accessToken.size(), 40u);
    EXPECT_NE(signedUp.accessToken, signedUp.refreshToken);

    // Sign-in uses the normalized form, so it finds the account created from the padded,
    // capitalized address.
    const auto in
        = api.auth("token?grant_type=password", Json { { "email", "ada@example.com" }, { "password", "correct horse" } });
    ASSERT_TRUE(in);
    ASSERT_EQ(in->status, 200) << in->body;
    const auto signedIn = BackendTestClient::sessionOf(in->body);
    EXPECT_EQ(signedIn.userId, signedUp.userId);
    // Each sign-in issues a new access token. The loop below shows that the sign-up token still
    // works afterwards.
    EXPECT_NE(signedIn.accessToken, signedUp.accessToken);

    // Both sessions' access tokens are accepted.
    for (const auto &token : { signedUp.accessToken, signedIn.accessToken }) {
        // Only the status is checked, so this confirms the token is accepted, not which rows come
        // back.
        const auto read = api.get("/rest/v1/profiles?id=eq." + signedUp.userId, api.headers(token));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->status, 200);
    }
}

TEST_F(LocalBackendAuth, RefusedSignUpsAnswerInThePlatformsShape)
{
    // The account exists first so that the first case is a duplicate. Its capitals differ, so the
    // duplicate check ignores case.
    ASSERT_FALSE(api.signUp("ada@example.com").userId.empty());
    const struct
    {
        Json body;
        int status;
        const char *msg;
    } cases[] = {
        { { { "email", "ADA@example.com" }, { "password", "another one" } }, 422, "User already registered" },
        { { { "email", "new@example.com" }, { "password", "12345" } }, 422, "Password should be at least 6 characters." },
        { { { "email", "not-an-address" }, { "password", "long enough" } }, 400,
            "Unable to validate email address: invalid format" },
    };
    // value("msg", "") gives an empty string when the field is missing, so a wrong body fails on
    // the message comparison.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.dump());
        const auto res = api.auth("signup", c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(BackendTestClient::parse(res).value("msg", ""), c.msg);
    }
}

TEST_F(LocalBackendAuth, WrongCredentialsGiveInvalidGrant)
{
    ASSERT_FALSE(api.signUp("ada@example.com", "correct horse").userId.empty());
    // A wrong password, an unknown address and an empty password all get the same body, so the
    // answer does not tell whether the account exists.
    const Json cases[] = {
        { { "email", "ada@example.com" }, { "password", "wrong horse" } },
        { { "email", "nobody@example.com" }, { "password", "correct horse" } },
        { { "email", "ada@example.com" }, { "password", "" } },
    };
    for (const auto &body : cases) {
        SCOPED_TRACE(body.dump());
        const auto res = api.auth("token?grant_type=password", body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(BackendTestClient::parse(res),
            (Json { { "error", "invalid_grant" }, { "error_description", "Invalid login credentials" } }));
    }
}

TEST_F(LocalBackendAuth, RefreshRotatesTheRefreshToken)
{
    const auto first = api.signUp("ada@example.com");
    ASSERT_FALSE(first.refreshToken.empty());

    // Using a refresh token rotates it: the old one is refused from then on, and the new one works
    // once more.
    const auto res = api.auth("token?grant_type=refresh_token", Json { { "refresh_token", first.refreshToken } });
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto second = BackendTestClient::sessionOf(res->body);
    EXPECT_EQ(second.userId, first.userId);
    EXPECT_NE(second.refreshToken, first.refreshToken);
    EXPECT_NE(second.accessToken, first.accessToken);

    const auto reused = api.auth("token?grant_type=refresh_token", Json { { "refresh_token", first.refreshToken } });
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->status, 400);
    EXPECT_EQ(BackendTestClient::parse(reused).value("error", ""), "invalid_grant");

    const auto again = api.auth("token?grant_type=refresh_token", Json { { "refresh_token", second.refreshToken } });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);

    // An access token is no refresh token.
    const auto wrongKind = api.auth("token?grant_type=refresh_token", Json { { "refresh_token", second.accessToken } });
    ASSERT_TRUE(wrongKind);
    EXPECT_EQ(wrongKind->status, 400);
}

TEST_F(LocalBackendAuth, RecoverAnswers200WhetherOrNotTheAccountExists)
{
    ASSERT_FALSE(api.signUp("ada@example.com").userId.empty());
    // Both the existing and the unknown address get 200, so recover reveals nothing about which
    // accounts exist.
    for (const char *email : { "ada@example.com", "nobody@example.com" }) {
        SCOPED_TRACE(email);
        const auto res = api.auth("recover", Json { { "email", email } });
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
}

TEST_F(LocalBackendAuth, RequestsWithoutTheRightKeyOrWithAnUnknownTokenAre401)
{
    const auto session = api.signUp("ada@example.com");
    ASSERT_FALSE(session.userId.empty());
    const std::string signupBody = Json { { "email", "b@example.com" }, { "password", "secret12" } }.dump();
    const struct
    {
        const char *name;
        httplib::Headers headers;
    } callers[] = {
        { "no apikey", { { "Authorization", "Bearer " + api.key() } } },
        { "wrong apikey", { { "apikey", api.key() + "x" }, { "Authorization", "Bearer " + api.key() } } },
        { "apikey is an access token",
            { { "apikey", session.accessToken }, { "Authorization", "Bearer " + session.accessToken } } },
        { "unknown bearer", { { "apikey", api.key() }, { "Authorization", "Bearer not-a-token" } } },
    };
    for (const auto &c : callers) {
        SCOPED_TRACE(c.name);
        // Sign-up only reads apikey. For the unknown-bearer caller the key is right, so sign-up
        // would succeed and create the account that the final check expects to be missing.
        const bool keyOk = c.headers.count("apikey") && c.headers.find("apikey")->second == api.key();
        if (!keyOk) {
            const auto res = api.post("/auth/v1/signup", c.headers, signupBody);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 401);
        }
        const auto read = api.get("/rest/v1/profiles?id=eq." + session.userId, c.headers);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->status, 401);
        const auto write = api.post("/rest/v1/app_feedback", c.headers, R"({"message":"hi"})");
        ASSERT_TRUE(write);
        EXPECT_EQ(write->status, 401);
        const auto file = api.get("/storage/v1/object/kestovaviewer-assets/" + session.userId + "/a.png", c.headers);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->status, 401);
    }
    // The account made with a refused key does not exist.
    const auto in = api.auth("token?grant_type=password", Json { { "email", "b@example.com" }, { "password", "secret12" } });
    ASSERT_TRUE(in);
    EXPECT_EQ(in->status, 400);
}
