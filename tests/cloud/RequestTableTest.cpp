/*
 * Checks the exact HTTP requests that the account client and the error reporter send through the
 * fixture's fake network. The first test walks a table of expected requests: it fires each row's
 * action, finds the matching request that was sent, and compares its scheme, host, query, headers,
 * timeout and body keys. The other tests check the body values, the percent-encoding of path
 * segments and query values, and that profiles requests with a non-UUID id or without a signed-in
 * user are refused before anything goes out. The last test checks that request dumps hide
 * passwords and tokens.
 */
#include "AccountFixture.h"

#include "support/JsonKeys.h"

#include <QTest>

namespace {

using Headers = QMap<QByteArray, QByteArray>;

// Parses the body and returns its keys through jsonKeys. Callers compare the result as a vector,
// so the order jsonKeys gives the keys in is part of the check.
std::vector<std::string> keysOf(const QByteArray &body)
{
    return jsonKeys(jsonkit::parseJson(body));
}

} // namespace

// Adds nothing to AccountFixture; it only gives these tests their own suite name.
class RequestTable : public AccountFixture
{
};

TEST_F(RequestTable, EveryAccountAndReportRequest)
{
    ErrorReporter reporter(*m_client);
    const QByteArray key = "sb_publishable_testkey";
    const QByteArray userToken = m_server.accessToken.toUtf8();
    const Headers authHeaders { { "apikey", key }, { "Content-Type", "application/json" } };

    // One expected request. run triggers it, and the other fields are what the matching sent
    // request must carry. An empty bodyKeys means the body must be empty.
    struct Row
    {
        const char *name;
        std::function<void()> run;
        QByteArray method;
        QString path;
        QString query;
        Headers headers;
        std::vector<std::string> bodyKeys;
    };
    // The order matters: the two profile rows have empty actions and rely on the requests the
    // sign-in row already caused.
    const std::vector<Row> rows = {
        { "sign in",
            [&] { runToEnd([&](auto done) { m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw"), done); }); },
            "POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=password"), authHeaders,
            { "email", "password" } },
        // The sign-in above found no profiles row: it saved one and read it back.
        { "profile read", [] {}, "GET", QStringLiteral("/rest/v1/profiles"),
            QStringLiteral("id=eq.") + fakeids::user + QStringLiteral("&select=id%2Cfirst_name%2Clast_name%2Cemail%2Ccompany"),
            Headers { { "apikey", key }, { "Authorization", "Bearer " + userToken } }, {} },
        { "profile save", [] {}, "POST", QStringLiteral("/rest/v1/profiles"), {},
            Headers { { "apikey", key }, { "Authorization", "Bearer " + userToken }, { "Content-Type", "application/json" },
                { "Prefer", "resolution=merge-duplicates,return=minimal" } },
            { "id", "email" } },
        { "sign up",
            [&] {
                runToEnd([&](auto done) {
                    m_auth->signUp(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@x.test"),
                        QStringLiteral("Studio"), QStringLiteral("pw"), done);
                });
            },
            "POST", QStringLiteral("/auth/v1/signup"), {}, authHeaders, { "email", "password", "data" } },
        { "refresh",
            [&] {
                // Puts a saved session with a refresh token in place, so restoreSession has
                // something to refresh.
                storeSession(QStringLiteral("refresh-OLD"), UserProfile { fakeids::user, {}, {}, {}, {} });
                runToEnd([&](auto done) { m_auth->restoreSession(done); });
            },
            "POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=refresh_token"), authHeaders,
            { "refresh_token" } },
        { "password reset mail", [&] { runToEnd([&](auto done) { m_auth->resetPassword(QStringLiteral("ann@x.test"), done); }); },
            "POST", QStringLiteral("/auth/v1/recover"), {}, authHeaders, { "email" } },
        { "error report",
            [&] {
                reporter.reportError(QStringLiteral("saveGlobals failed"), QStringLiteral("disk full"));
                // The report goes out asynchronously, so the row waits until it reaches app_errors
                // before the table searches for it.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !m_network.sentTo(QStringLiteral("/rest/v1/app_errors")).isEmpty(); }));
            },
            "POST", QStringLiteral("/rest/v1/app_errors"), {},
            Headers { { "apikey", key }, { "Authorization", "Bearer " + key }, { "Content-Type", "application/json" },
                { "Prefer", "return=minimal" } },
            { "kind", "message", "context", "app_version", "os_version", "device" } },
    };

    // Start of the search. It moves to the first request of the latest row only if that row sent
    // something, so rows with no action search the previous row's requests. Example: if sign-in's
    // requests sit at indices 0 to 3, searchFrom becomes 0 and the profile rows then find their
    // GET and POST among them.
    qsizetype searchFrom = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype before = m_network.sent().size();
        row.run();
        if (m_network.sent().size() > before)
            searchFrom = before;
        const FakeNetwork::Sent *found = nullptr;
        // The first request matching method and path wins. Refresh and sign-in share POST
        // /auth/v1/token, but the refresh row moves searchFrom past sign-in's requests, so it
        // finds its own.
        for (qsizetype i = searchFrom; i < m_network.sent().size() && !found; ++i) {
            const auto &s = m_network.sent()[i];
            if (s.method == row.method && s.url.path() == row.path)
                found = &s;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(found->url.host(), QStringLiteral("backend.example.test"));
        // FullyEncoded compares the query as it goes over the wire, for example each comma in
        // select as %2C.
        EXPECT_EQ(found->url.query(QUrl::FullyEncoded), row.query);
        // The whole header map must match, so any extra or missing header fails the row. Profiles
        // requests carry the user's token as bearer, while the error report carries the
        // publishable key.
        EXPECT_EQ(found->headers, row.headers);
        // Every request sets a 60 000 ms transfer timeout.
        EXPECT_EQ(found->transferTimeout, 60'000);
        if (row.bodyKeys.empty()) {
            EXPECT_TRUE(found->body.isEmpty());
        } else {
            EXPECT_EQ(keysOf(found->body), row.bodyKeys);
            // Re-dumping the parsed body must give the same bytes, so the body must be JSON
            // exactly as dumpJson writes it.
            EXPECT_EQ(found->body, jsonkit::dumpJson(jsonkit::parseJson(found->body))) << "compact JSON";
        }
    }
}

TEST_F(RequestTable, BodiesCarryTheEnteredValues)
{
    // Last name and company are left empty, to see how each request treats empty fields.
    runToEnd([&](auto done) {
        m_auth->signUp(QStringLiteral("Ann"), {}, QStringLiteral("ann@x.test"), {}, QStringLiteral("pw"), done);
    });
    const auto signUp = m_network.sentTo(QStringLiteral("/auth/v1/signup"));
    ASSERT_EQ(signUp.size(), 1);
    // Sign-up sends the empty fields as empty strings inside data.
    EXPECT_EQ(jsonkit::parseJson(signUp[0].body),
        Json::parse(R"({"email":"ann@x.test","password":"pw","data":{"first_name":"Ann","last_name":"","company":""}})"));
    // The profile save leaves out empty names and company, never the e-mail.
    const auto saves = m_network.sentTo(QStringLiteral("/rest/v1/profiles"));
    ASSERT_FALSE(saves.isEmpty());
    EXPECT_EQ(saves[0].method, "POST");
    EXPECT_EQ(jsonkit::parseJson(saves[0].body),
        Json::parse(R"({"id":")" + fakeids::user.toStdString() + R"(","email":"ann@x.test","first_name":"Ann"})"));

    // The e-mail is padded with spaces and tabs; the request body must carry it trimmed.
    runToEnd([&](auto done) { m_auth->resetPassword(QStringLiteral(" \tann@x.test\t "), done); });
    const auto recover = m_network.sentTo(QStringLiteral("/auth/v1/recover"));
    ASSERT_EQ(recover.size(), 1);
    EXPECT_EQ(recover[0].body, QByteArray(R"({"email":"ann@x.test"})"));
}

TEST_F(RequestTable, QueryValuesAndPathSegmentsAreFullyEncoded)
{
    // readRow only builds the request. The table name's space, slash and question mark are encoded
    // within one path segment, and the select value's comma, space, ampersand and equals sign are
    // encoded too.
    const BackendRequest read = m_client->readRow(QStringLiteral("odd table/x?"), fakeids::user, QStringLiteral("a,b c&d=e"));
    ASSERT_FALSE(read.refused());
    EXPECT_EQ(read.request.url().toEncoded(),
        "https://backend.example.test/rest/v1/odd%20table%2Fx%3F?id=eq." + fakeids::user.toUtf8() + "&select=a%2Cb%20c%26d%3De");
}

TEST_F(RequestTable, RowIdsMustBeUuidsAndNothingIsSentOtherwise)
{
    // Signed in, so only the id can stop the request.
    runToEnd([&](auto done) { m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw"), done); });
    const qsizetype before = m_network.sent().size();
    // None of the four ids is a UUID: a filter fragment, an operator prefix, an empty string, and
    // a UUID with a trailing comma.
    for (const QString &id :
        { QStringLiteral("x&select=*"), QStringLiteral("eq.1"), QString(), fakeids::user + QStringLiteral(",") }) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(m_auth->profileReadRequest(id).refused());
        std::optional<AuthError> error;
        bool answered = false;
        // fetchProfile must still answer, with an error of kind other and no profile.
        m_auth->fetchProfile(id, [&](std::optional<AuthError> e, std::optional<UserProfile> p) {
            error = e;
            answered = true;
            EXPECT_FALSE(p);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, AuthError::Kind::other);
    }
    // An unchanged count of sent requests shows that no refused id reached the network.
    EXPECT_EQ(m_network.sent().size(), before);
    // Upper-case UUID text is UUID text too.
    EXPECT_FALSE(m_auth->profileReadRequest(fakeids::user.toUpper()).refused());
}

TEST_F(RequestTable, ProfilesRequestsNeedTheUsersToken)
{
    // Nobody signed in: no fallback to the publishable key, and nothing goes out.
    EXPECT_TRUE(m_auth->profileReadRequest(fakeids::user).refused());
    // With no user token, the save is refused as well as the read.
    EXPECT_TRUE(m_auth->profileSaveRequest(UserProfile { fakeids::user, {}, {}, {}, {} }).refused());
    std::optional<AuthError> error;
    bool answered = false;
    m_auth->saveProfile(UserProfile { fakeids::user, {}, {}, {}, {} }, [&](std::optional<AuthError> e) {
        error = e;
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, AuthError::Kind::other);
    // The fixture's network saw nothing at all, since no sign-in ran first.
    EXPECT_TRUE(m_network.sent().isEmpty());
}

TEST_F(RequestTable, DumpsHideTokensAndPasswords)
{
    runToEnd([&](auto done) { m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw-SECRET-1"), done); });
    // Built directly so the body also holds a refresh_token key, which the dump must hide as well.
    const BackendRequest signIn = m_client->authRequest(QStringLiteral("token?grant_type=password"),
        Json { { "email", "ann@x.test" }, { "password", "pw-SECRET-1" }, { "refresh_token", "refresh-RRR" } });
    const BackendRequest profile = m_auth->profileReadRequest(fakeids::user);
    // Both the auth request and the profiles request, which carries the user's bearer token, must
    // keep the host while hiding the secrets.
    for (const BackendRequest *r : { &signIn, &profile }) {
        const QString dump = r->dump();
        EXPECT_FALSE(dump.contains(QLatin1String("pw-SECRET-1"))) << dump.toStdString();
        EXPECT_FALSE(dump.contains(m_server.accessToken)) << dump.toStdString();
        EXPECT_FALSE(dump.contains(m_server.refreshToken)) << dump.toStdString();
        EXPECT_TRUE(dump.contains(QLatin1String("backend.example.test")));
    }
    // The e-mail is not secret and stays readable in the sign-in dump.
    EXPECT_TRUE(signIn.dump().contains(QLatin1String("ann@x.test")));
}
