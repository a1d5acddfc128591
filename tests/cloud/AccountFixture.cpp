/*
 * Implements a FakeAccountServer that plays the backend and the fixture that runs the real account
 * classes against it. FakeNetwork hands each sent request to FakeAccountServer::answer, which
 * dispatches on the URL path, the grant_type query item and the HTTP method, shaping each reply
 * from the server's switch fields. The fixture builds preferences and a token file in a temporary
 * directory, a BackendClient on the fake network, and an AuthManager over all three, recording
 * every profile passed to its authenticated callback.
 */
#include "AccountFixture.h"

#include <QTest>
#include <QUrlQuery>

// A session reply: both tokens plus the user's id nested under "user".
QByteArray FakeAccountServer::tokenBody() const
{
    Json j = { { "access_token", accessToken.toStdString() }, { "refresh_token", refreshToken.toStdString() },
        { "user", { { "id", userId.toStdString() } } } };
    return jsonkit::dumpJson(j);
}

FakeNetwork::Answer FakeAccountServer::answer(const FakeNetwork::Sent &sent)
{
    using A = FakeNetwork::Answer;
    // Checked first, so when the server is off no path gets an answer.
    if (!reachable)
        return A::unreachable();
    const QString path = sent.url.path();
    const QString grant = QUrlQuery(sent.url).queryItemValue(QStringLiteral("grant_type"));
    // A refused password answers 400 with an error_description, the text the gate shows.
    if (path == QLatin1String("/auth/v1/token") && grant == QLatin1String("password"))
        return passwordAccepted ? A::json(200, tokenBody())
                                : A::json(400, R"({"error":"invalid_grant","error_description":"Invalid login credentials"})");
    if (path == QLatin1String("/auth/v1/token") && grant == QLatin1String("refresh_token"))
        return refreshAccepted ? A::json(200, tokenBody()) : A::json(400, R"({"error_description":"Invalid Refresh Token"})");
    if (path == QLatin1String("/auth/v1/signup")) {
        // With no session, sign-up answers only a user object, with no tokens, as an account that
        // still waits for confirmation.
        if (signUpGivesSession)
            return A::json(200, tokenBody());
        return A::json(200, jsonkit::dumpJson(Json { { "id", userId.toStdString() }, { "email", "a@b.c" } }));
    }
    if (path == QLatin1String("/auth/v1/recover"))
        return A::json(200, {});
    // A read answers a JSON array holding the stored row, or an empty array when none is stored.
    if (path == QLatin1String("/rest/v1/profiles") && sent.method == "GET") {
        Json rows = Json::array();
        if (profileRow)
            rows.push_back(*profileRow);
        return A::json(200, jsonkit::dumpJson(rows));
    }
    if (path == QLatin1String("/rest/v1/profiles") && sent.method == "POST") {
        // Only a 2xx status with saveCreatesRow keeps the posted body, so a later read returns
        // what was saved.
        if (profileSaveStatus >= 200 && profileSaveStatus <= 299 && saveCreatesRow)
            profileRow = jsonkit::parseJson(sent.body);
        return A::json(profileSaveStatus, {});
    }
    if (path == QLatin1String("/rest/v1/app_errors"))
        return A::json(201, {});
    // Any other path answers 404.
    return A::json(404, {});
}

AccountFixture::AccountFixture()
{
    // The handler captures this and reads m_server on each request, so a test can change or
    // replace the server's fields after construction.
    m_network.setHandler([this](const FakeNetwork::Sent &s) { return m_server.answer(s); });
    m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("prefs.conf")));
    m_tokens = std::make_unique<FileTokenStore>(m_dir.filePath(QStringLiteral("tokens.json")));
    m_client = std::make_unique<BackendClient>(
        BackendConfig::fromValues(QStringLiteral("https://backend.example.test"), QStringLiteral("sb_publishable_testkey")),
        &m_network);
    // Built last, since it takes references to the client, preferences and tokens made above.
    m_auth = std::make_unique<AuthManager>(*m_client, *m_prefs, *m_tokens);
    m_auth->setOnAuthenticated([this](const UserProfile &p) {
        // Called after the state changed.
        EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated);
        m_authenticatedCalls << p;
    });
}

bool AccountFixture::runToEnd(const std::function<void(std::function<void()>)> &op)
{
    bool finished = false;
    // The operation gets a done callback that only sets a flag; qWaitFor then spins the event loop
    // until the flag is set, returning false if ten seconds pass first.
    op([&finished] { finished = true; });
    return QTest::qWaitFor([&] { return finished; }, 10'000);
}

void AccountFixture::storeSession(const QString &refresh, const std::optional<UserProfile> &cached)
{
    // Writes a token pair with a fixed access token and the given refresh token; a cached profile,
    // if any, is stored as JSON text under AuthManager::profileKey.
    m_tokens->write({ QStringLiteral("old-access"), refresh });
    if (cached)
        m_prefs->setValue(AuthManager::profileKey, QString::fromUtf8(jsonkit::dumpJson(cached->toJson())));
}
