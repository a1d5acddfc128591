/*
 * Tests for the sign-in and session logic, run against the fixture's fake account server, recorded
 * network traffic, token store and preferences. Each test sets up the fake server, runs one
 * asynchronous call until its completion callback fires, then checks the state, profile, messages,
 * stored tokens, cached profile and sent requests. Table-driven tests reset the server, and either
 * rebuild the manager or sign out, before each row so that rows stay independent. The last tests
 * cover how a profile shows its name, how it is cached as JSON, and a real client pointed at a
 * closed loopback port.
 */
#include "AccountFixture.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <chrono>

namespace {

// Written into preferences before a restore. The rows that expect it show that the cached copy is
// used whenever the backend gives no fresh row.
const UserProfile cachedProfile { fakeids::user, QStringLiteral("Cached"), QStringLiteral("Copy"), QStringLiteral("c@x.test"),
    {} };

// Builds the fake server's profile row. The null last_name comes back as an empty last name in the
// expected profiles.
Json row(const char *first, const char *email)
{
    return Json { { "id", fakeids::user.toStdString() }, { "first_name", first }, { "last_name", nullptr }, { "email", email },
        { "company", "Studio" } };
}

} // namespace

// Adds a sign-in helper that needs the call to finish and the busy flag to be cleared.
class Account : public AccountFixture
{
protected:
    void signIn(const QString &email = QStringLiteral("ann@x.test"), const QString &password = QStringLiteral("pw"))
    {
        // runToEnd must report that the completion callback ran, or the test stops here.
        ASSERT_TRUE(runToEnd([&](auto done) { m_auth->signIn(email, password, done); }));
        EXPECT_FALSE(m_auth->busy());
    }
};

TEST_F(Account, RestoreSession)
{
    // requests counts only this restore's requests, tokensKept says whether a refresh token is
    // still stored, and live is the expected hasLiveSession result.
    struct Row
    {
        const char *name;
        std::optional<QString> refreshToken;
        std::optional<QString> cachedText; // raw text under ksv.auth.profile
        std::function<void(FakeAccountServer &)> server;
        AuthManager::State state;
        std::optional<UserProfile> profile;
        int requests;
        bool tokensKept;
        bool live;
    };
    const QString goodCache = QString::fromUtf8(jsonkit::dumpJson(cachedProfile.toJson()));
    const UserProfile fresh { fakeids::user, QStringLiteral("Fresh"), {}, QStringLiteral("f@x.test"), QStringLiteral("Studio") };
    // Traced: "refresh refused" sends 1 request and forgets everything. "backend unreachable"
    // sends 1, keeps the tokens and signs in from the cache without a live session. Both
    // "refreshed" rows send 2 requests, a refresh and then a profile read.
    const std::vector<Row> rows = {
        { "first launch", {}, {}, [](auto &) {}, AuthManager::State::needsAuth, {}, 0, false, false },
        { "unreadable cached profile", QStringLiteral("refresh-OLD"), QStringLiteral("{\"id\":1"), [](auto &) {},
            AuthManager::State::needsAuth, {}, 0, true, false },
        { "cached profile without a token", {}, goodCache, [](auto &) {}, AuthManager::State::needsAuth, {}, 0, false, false },
        { "refresh refused", QStringLiteral("refresh-OLD"), goodCache, [](auto &s) { s.refreshAccepted = false; },
            AuthManager::State::needsAuth, {}, 1, false, false },
        { "backend unreachable", QStringLiteral("refresh-OLD"), goodCache, [](auto &s) { s.reachable = false; },
            AuthManager::State::authenticated, cachedProfile, 1, true, false },
        { "refreshed, row found", QStringLiteral("refresh-OLD"), goodCache,
            [](auto &s) { s.profileRow = row("Fresh", "f@x.test"); }, AuthManager::State::authenticated, fresh, 2, true, true },
        { "refreshed, no row: the cached copy", QStringLiteral("refresh-OLD"), goodCache, [](auto &) {},
            AuthManager::State::authenticated, cachedProfile, 2, true, true },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh server for each row, so that one row's tweaks don't leak into the next.
        m_server = FakeAccountServer {};
        r.server(m_server);
        // Clear both the stored token and the cached profile so that each row starts from only
        // what it lists.
        m_tokens->remove();
        m_prefs->remove(AuthManager::profileKey);
        if (r.refreshToken)
            m_tokens->write({ QStringLiteral("old-access"), *r.refreshToken });
        if (r.cachedText)
            m_prefs->setValue(AuthManager::profileKey, *r.cachedText);
        // A new manager for each row, because restore is checked from the initial loading state.
        m_auth = std::make_unique<AuthManager>(*m_client, *m_prefs, *m_tokens);
        m_authenticatedCalls.clear();
        m_auth->setOnAuthenticated([this](const UserProfile &p) { m_authenticatedCalls << p; });
        // Only requests sent after this point count for the row.
        const qsizetype before = m_network.sent().size();

        ASSERT_EQ(m_auth->state(), AuthManager::State::loading);
        ASSERT_TRUE(runToEnd([&](auto done) { m_auth->restoreSession(done); }));

        EXPECT_EQ(m_auth->state(), r.state);
        EXPECT_EQ(m_auth->profile(), r.profile);
        EXPECT_EQ(m_network.sent().size() - before, r.requests);
        EXPECT_EQ(m_auth->hasLiveSession(), r.live);
        EXPECT_FALSE(m_auth->errorMessage());
        EXPECT_FALSE(m_auth->infoMessage());
        if (r.profile) {
            ASSERT_EQ(m_authenticatedCalls.size(), 1);
            EXPECT_EQ(m_authenticatedCalls[0], *r.profile);
            // Whatever profile ends up signed in is also written back to the cache.
            EXPECT_EQ(m_auth->loadCachedProfile(), r.profile);
        } else {
            EXPECT_TRUE(m_authenticatedCalls.isEmpty());
        }
        const StoredTokens stored = m_tokens->read();
        EXPECT_EQ(!stored.refreshToken.isEmpty(), r.tokensKept);
        if (r.live) {
            // A live session replaces the stored old-access pair with the tokens the server
            // issued.
            EXPECT_EQ(stored, (StoredTokens { m_server.accessToken, m_server.refreshToken }));
        }
        if (r.refreshToken && !r.tokensKept) {
            // The refused session is forgotten entirely.
            EXPECT_FALSE(m_prefs->contains(AuthManager::profileKey));
        }
        // The first request of the restore is the refresh, and its body carries only the stored
        // refresh token.
        if (r.refreshToken && r.requests > 0) {
            const auto refresh = m_network.sent()[before];
            EXPECT_EQ(jsonkit::parseJson(refresh.body), Json({ { "refresh_token", r.refreshToken->toStdString() } }));
        }
    }
}

// With no server row, sign-in reads, creates a row holding just the id and an empty e-mail, and
// reads again. The profile then has only the id, so its display name is empty.
TEST_F(Account, SignInWithoutProfileRowCreatesIt)
{
    const QSignalSpy states(m_auth.get(), &AuthManager::stateChanged);
    signIn();
    EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated);
    const UserProfile expected { fakeids::user, {}, {}, {}, {} };
    EXPECT_EQ(m_auth->profile(), expected);
    EXPECT_EQ(m_auth->profile()->displayName(), QString());
    EXPECT_EQ(m_authenticatedCalls, QList<UserProfile> { expected });
    EXPECT_EQ(m_auth->loadCachedProfile(), expected);
    EXPECT_TRUE(m_auth->hasLiveSession());
    EXPECT_FALSE(m_auth->errorMessage());
    // stateChanged fires once, for the move to authenticated.
    EXPECT_EQ(states.size(), 1);

    // Read, save the id with an empty e-mail, read again.
    const auto profiles = m_network.sentTo(QStringLiteral("/rest/v1/profiles"));
    ASSERT_EQ(profiles.size(), 3);
    EXPECT_EQ(profiles[0].method, "GET");
    EXPECT_EQ(profiles[1].method, "POST");
    EXPECT_EQ(jsonkit::parseJson(profiles[1].body), Json({ { "id", fakeids::user.toStdString() }, { "email", "" } }));
    EXPECT_EQ(profiles[2].method, "GET");
    // The server's new tokens are persisted after sign-in.
    EXPECT_EQ(m_tokens->read(), (StoredTokens { m_server.accessToken, m_server.refreshToken }));
}

TEST_F(Account, SignInWithProfileRowAndFailedSaveStillSignsIn)
{
    m_server.profileRow = row("Ann", "ann@x.test");
    signIn();
    EXPECT_EQ(m_auth->profile(),
        (UserProfile { fakeids::user, QStringLiteral("Ann"), {}, QStringLiteral("ann@x.test"), QStringLiteral("Studio") }));
    // An existing row is read once and never re-created.
    EXPECT_EQ(m_network.sentTo(QStringLiteral("/rest/v1/profiles")).size(), 1);

    // A sign-in whose row cannot be written: the empty profile, no message.
    m_auth->signOut();
    m_auth->setNeedsAuth();
    m_server.profileRow.reset();
    m_server.profileSaveStatus = 403;
    signIn();
    EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_auth->profile(), (UserProfile { fakeids::user, {}, {}, {}, {} }));
    EXPECT_FALSE(m_auth->errorMessage());
}

// A failed profile save hands the HTTP status back to the caller inside the error text.
TEST_F(Account, ProfileSaveReportsTheStatus)
{
    signIn();
    m_server.profileSaveStatus = 403;
    std::optional<AuthError> error;
    ASSERT_TRUE(runToEnd([&](auto done) {
        // done is captured by value so that it still exists when the save completes.
        m_auth->saveProfile(UserProfile { fakeids::otherUser, {}, {}, {}, {} }, [&, done](std::optional<AuthError> e) {
            error = e;
            done();
        });
    }));
    EXPECT_EQ(error, AuthError::message(QStringLiteral("Couldn't save profile (HTTP 403)")));
}

TEST_F(Account, SignInAndSignUpMessages)
{
    struct Row
    {
        const char *name;
        std::function<void(FakeAccountServer &)> server;
        bool signUp;
        std::optional<QString> error;
        std::optional<QString> info;
        AuthManager::State state;
    };
    const auto needs = AuthManager::State::needsAuth;
    // Each row gives either an error or an info message, never both. "2xx without tokens" clears
    // the server's access token, so a successful reply carries no session, and this shows up as
    // wrong credentials.
    const std::vector<Row> rows = {
        { "sign-in unreachable", [](auto &s) { s.reachable = false; }, false, AuthManager::noInternetText, {}, needs },
        { "sign-in refused by the server", [](auto &s) { s.passwordAccepted = false; }, false,
            QStringLiteral("Invalid login credentials"), {}, needs },
        { "sign-in 2xx without tokens", [](auto &s) { s.accessToken.clear(); }, false, AuthManager::wrongCredentialsText, {},
            needs },
        // A user id that cannot go into a row filter stops the sign-in before its profile read.
        { "sign-in other failure", [](auto &s) { s.userId = QStringLiteral("not-a-uuid"); }, false, AuthManager::signInFailedText,
            {}, needs },
        { "sign-up unreachable", [](auto &s) { s.reachable = false; }, true, AuthManager::noInternetText, {}, needs },
        { "sign-up awaiting confirmation", [](auto &s) { s.signUpGivesSession = false; }, true, {}, AuthManager::confirmEmailText,
            needs },
        { "sign-up with a session", [](auto &) {}, true, {}, {}, AuthManager::State::authenticated },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        m_server = FakeAccountServer {};
        r.server(m_server);
        // Sign out, set needsAuth and clear messages so that each row starts signed out with no
        // leftover text.
        m_auth->signOut();
        m_auth->setNeedsAuth();
        m_auth->clearMessages();
        m_authenticatedCalls.clear();
        // A new spy for each row, so the busy count covers only this row's call.
        const QSignalSpy busy(m_auth.get(), &AuthManager::busyChanged);
        ASSERT_TRUE(runToEnd([&](auto done) {
            if (r.signUp)
                m_auth->signUp(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@x.test"),
                    QStringLiteral("Studio"), QStringLiteral("pw"), done);
            else
                m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw"), done);
        }));
        EXPECT_EQ(busy.size(), 2); // on, then off
        EXPECT_FALSE(m_auth->busy());
        EXPECT_EQ(m_auth->errorMessage(), r.error);
        EXPECT_EQ(m_auth->infoMessage(), r.info);
        EXPECT_EQ(m_auth->state(), r.state);
        // The authenticated callback fires exactly once on success and not at all on failure.
        EXPECT_EQ(m_authenticatedCalls.size(), r.state == AuthManager::State::authenticated ? 1 : 0);
        if (r.info) {
            // Nothing stored for an account that waits for its confirmation.
            EXPECT_EQ(m_tokens->read(), StoredTokens {});
            EXPECT_FALSE(m_prefs->contains(AuthManager::profileKey));
        }
    }
    // The signed-up profile is the entered one (the fake row lacks nothing).
    EXPECT_EQ(m_auth->profile(),
        (UserProfile { fakeids::user, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@x.test"),
            QStringLiteral("Studio") }));
}

// An empty address or one without '@' is refused locally with no request. Any other address always
// gives the same "reset sent" notice, even when the server can't be reached, so the result never
// reveals whether an account exists.
TEST_F(Account, PasswordResetNeverTellsWhetherTheAccountExists)
{
    struct Row
    {
        const char *name;
        QString email;
        std::function<void(FakeAccountServer &)> server;
        std::optional<QString> error;
        std::optional<QString> info;
        int requests;
    };
    // The "sent" row shows that surrounding spaces and tabs don't stop a valid address from being
    // sent.
    const std::vector<Row> rows = {
        { "no @", QStringLiteral("  ann.x.test "), [](auto &) {}, AuthManager::emailMissingText, {}, 0 },
        { "empty", QString(), [](auto &) {}, AuthManager::emailMissingText, {}, 0 },
        { "sent", QStringLiteral(" ann@x.test\t"), [](auto &) {}, {}, AuthManager::resetSentText, 1 },
        { "unreachable", QStringLiteral("ann@x.test"), [](auto &s) { s.reachable = false; }, {}, AuthManager::resetSentText, 1 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        m_server = FakeAccountServer {};
        r.server(m_server);
        m_auth->clearMessages();
        const qsizetype before = m_network.sent().size();
        ASSERT_TRUE(runToEnd([&](auto done) { m_auth->resetPassword(r.email, done); }));
        EXPECT_EQ(m_auth->errorMessage(), r.error);
        EXPECT_EQ(m_auth->infoMessage(), r.info);
        EXPECT_FALSE(m_auth->busy());
        EXPECT_EQ(m_network.sent().size() - before, r.requests);
    }
}

// Signing out is purely local. It erases the tokens and the cached profile but leaves the state
// for the caller to change.
TEST_F(Account, SignOutForgetsTheSessionWithoutSendingAnything)
{
    signIn();
    const qsizetype before = m_network.sent().size();
    m_auth->signOut();
    EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated); // the caller sets needsAuth
    EXPECT_FALSE(m_auth->hasLiveSession());
    m_auth->setNeedsAuth();
    EXPECT_EQ(m_auth->state(), AuthManager::State::needsAuth);
    EXPECT_EQ(m_tokens->read(), StoredTokens {});
    EXPECT_FALSE(m_prefs->contains(AuthManager::profileKey));
    // With no token left, building a profile read request is refused.
    EXPECT_TRUE(m_auth->profileReadRequest(fakeids::user).refused());
    EXPECT_EQ(m_network.sent().size(), before);
}

// Captures all Qt log output during two sign-ins that use a marked password. It then scans the
// logs, the preferences file and the error text for that password and for both tokens.
TEST_F(Account, NoSecretInLogsOrPreferences)
{
    // Static because qInstallMessageHandler needs a plain function pointer, so the lambda can't
    // capture anything.
    static QStringList lines;
    lines.clear();
    const auto previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { lines << text; });
    m_server.userId = QStringLiteral("bad id"); // makes the flow log a refused request
    signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw-SECRET-9"));
    // The second sign-in succeeds but its profile save fails with 500, so the failure path is
    // logged while tokens are held.
    m_server = FakeAccountServer {};
    m_server.profileSaveStatus = 500;
    signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw-SECRET-9"));
    // The previous handler is restored before checking, so later test output isn't captured.
    qInstallMessageHandler(previous);

    // Guards against a scan that passes only because nothing was logged.
    EXPECT_FALSE(lines.isEmpty());
    QFile prefs(m_prefs->filePath());
    // Flush and wait for pending saves so that the file on disk holds what was stored.
    m_prefs->sync();
    ASSERT_TRUE(m_prefs->waitForSaves(std::chrono::seconds(30)));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QString prefsText = QString::fromUtf8(prefs.readAll());
    lines << prefsText << m_auth->errorMessage().value_or(QString());
    for (const QString &line : std::as_const(lines)) {
        EXPECT_FALSE(line.contains(QLatin1String("pw-SECRET-9"))) << line.toStdString();
        EXPECT_FALSE(line.contains(m_server.accessToken)) << line.toStdString();
        EXPECT_FALSE(line.contains(m_server.refreshToken)) << line.toStdString();
    }
}

// Leading and trailing spaces and tabs are removed from first and last name. Both names are joined
// with one space, either one is used alone, and the e-mail is the fallback when both are empty.
TEST(UserProfile, DisplayName)
{
    EXPECT_EQ((UserProfile { {}, QStringLiteral("Ann"), {}, QStringLiteral("a@x"), {} }).displayName(), QStringLiteral("Ann"));
    EXPECT_EQ((UserProfile { {}, {}, QStringLiteral("Lee"), QStringLiteral("a@x"), {} }).displayName(), QStringLiteral("Lee"));
    EXPECT_EQ(
        (UserProfile { {}, QStringLiteral("\tAnn"), QStringLiteral("Lee "), {}, {} }).displayName(), QStringLiteral("Ann Lee"));
    EXPECT_EQ((UserProfile { {}, {}, {}, QStringLiteral("a@x"), {} }).displayName(), QStringLiteral("a@x"));
    // Line breaks are not trimmed.
    EXPECT_EQ((UserProfile { {}, QStringLiteral("Ann\n"), {}, {}, {} }).displayName(), QStringLiteral("Ann\n"));
}

// fromJson accepts only a complete cached form: a missing company key throws, even though the
// value itself may be empty.
TEST(UserProfile, CachedFormNeedsEveryKey)
{
    const UserProfile p { fakeids::user, QStringLiteral("Ann"), {}, QStringLiteral("a@x"), QStringLiteral("S") };
    EXPECT_EQ(UserProfile::fromJson(p.toJson()), p);
    Json missing = p.toJson();
    missing.erase("company");
    EXPECT_THROW(UserProfile::fromJson(missing), JsonReadError);
}

// A real client against a port where nothing listens behaves like the fake "backend unreachable"
// row: signed in from the cache, with no live session.
TEST(RealNetwork, ClosedLoopbackPortIsNoAnswer)
{
    QTemporaryDir dir;
    quint16 port = 0;
    {
        // The probe only reserves a free port number, and leaving the block closes it so that
        // connections are refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    BackendClient client(BackendConfig::fromValues(QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("k")));
    Preferences prefs(dir.filePath(QStringLiteral("prefs.conf")));
    FileTokenStore tokens(dir.filePath(QStringLiteral("tokens.json")));
    tokens.write({ QStringLiteral("a"), QStringLiteral("r") });
    const UserProfile cached { fakeids::user, QStringLiteral("Ann"), {}, {}, {} };
    prefs.setValue(AuthManager::profileKey, QString::fromUtf8(jsonkit::dumpJson(cached.toJson())));
    AuthManager auth(client, prefs, tokens);
    bool finished = false;
    auth.restoreSession([&] { finished = true; });
    // Waits up to 20 seconds, processing events, for the restore to call back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20'000));
    EXPECT_EQ(auth.state(), AuthManager::State::authenticated);
    EXPECT_EQ(auth.profile(), cached);
    EXPECT_FALSE(auth.hasLiveSession());
}
