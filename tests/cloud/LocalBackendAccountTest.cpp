// The account flows against the local backend program on 127.0.0.1.
#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "cloud/ErrorReporter.h"
#include "cloud/FileTokenStore.h"
#include "localbackend/testing/LocalBackendProcess.h"
#include "platform/Preferences.h"
#include "support/QtPrinters.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

class LocalBackendAccount : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_backend.isRunning()) << qPrintable(m_backend.errorString());
        m_client = std::make_unique<BackendClient>(BackendConfig::fromValues(m_backend.origin(), m_backend.publishableKey()));
        m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("prefs.conf")));
        m_tokens = std::make_unique<FileTokenStore>(m_dir.filePath(QStringLiteral("tokens.json")));
        m_auth = newManager();
    }

    std::unique_ptr<AuthManager> newManager()
    {
        auto auth = std::make_unique<AuthManager>(*m_client, *m_prefs, *m_tokens);
        auth->setOnAuthenticated([this](const UserProfile &p) { m_authenticated << p; });
        return auth;
    }

    static bool wait(const std::function<void(std::function<void()>)> &op)
    {
        bool finished = false;
        op([&finished] { finished = true; });
        return QTest::qWaitFor([&] { return finished; }, 30'000);
    }

    // An account made straight through the auth endpoint, so it has no profiles row.
    QString bareAccount(const QString &email)
    {
        QString userId;
        wait([&](auto done) {
            m_client->send(m_client->authRequest(
                               QStringLiteral("signup"), Json { { "email", email.toStdString() }, { "password", "pw-123456" } }),
                m_client.get(), [&, done](const BackendReply &reply) {
                    if (const auto a = AuthAnswer::read(reply, true); a.tokens)
                        userId = a.tokens->userID;
                    done();
                });
        });
        return userId;
    }

    void signUp(const QString &first, const QString &email)
    {
        ASSERT_TRUE(wait([&](auto done) {
            m_auth->signUp(first, QStringLiteral("Lee"), email, QStringLiteral("Studio"), QStringLiteral("pw-123456"), done);
        }));
        ASSERT_EQ(m_auth->state(), AuthManager::State::authenticated) << m_auth->errorMessage().value_or(QString()).toStdString();
    }

    ksvtest::LocalBackendProcess m_backend;
    QTemporaryDir m_dir;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<FileTokenStore> m_tokens;
    std::unique_ptr<AuthManager> m_auth;
    QList<UserProfile> m_authenticated;
};

} // namespace

TEST_F(LocalBackendAccount, SignUpWritesTheProfileRow)
{
    signUp(QStringLiteral("Ann"), QStringLiteral("ann@x.test"));
    const UserProfile p = *m_auth->profile();
    EXPECT_TRUE(BackendClient::isUuidText(p.id));
    EXPECT_EQ(p,
        (UserProfile {
            p.id, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@x.test"), QStringLiteral("Studio") }));
    EXPECT_TRUE(m_auth->hasLiveSession());
    EXPECT_EQ(m_authenticated.size(), 1);
    const QJsonArray rows = m_backend.rows(QStringLiteral("profiles"), p.id);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("first_name")).toString(), QStringLiteral("Ann"));
}

TEST_F(LocalBackendAccount, SignInWithoutProfileRowCreatesOne)
{
    const QString userId = bareAccount(QStringLiteral("bob@x.test"));
    ASSERT_FALSE(userId.isEmpty());
    ASSERT_TRUE(m_backend.rows(QStringLiteral("profiles"), userId).isEmpty());

    ASSERT_TRUE(wait([&](auto done) { m_auth->signIn(QStringLiteral("bob@x.test"), QStringLiteral("pw-123456"), done); }));
    ASSERT_EQ(m_auth->state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_auth->profile(), (UserProfile { userId, {}, {}, {}, {} }));
    const QJsonArray rows = m_backend.rows(QStringLiteral("profiles"), userId);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("email")).toString(QStringLiteral("<none>")), QString());
}

TEST_F(LocalBackendAccount, WrongPasswordShowsTheBackendsText)
{
    signUp(QStringLiteral("Ann"), QStringLiteral("ann@x.test"));
    m_auth->signOut();
    m_auth->setNeedsAuth();
    ASSERT_TRUE(wait([&](auto done) { m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("wrong"), done); }));
    EXPECT_EQ(m_auth->errorMessage(), QStringLiteral("Invalid login credentials"));
    EXPECT_EQ(m_auth->state(), AuthManager::State::needsAuth);

    ASSERT_TRUE(wait([&](auto done) { m_auth->resetPassword(QStringLiteral("nobody@x.test"), done); }));
    EXPECT_EQ(m_auth->infoMessage(), AuthManager::resetSentText);
    EXPECT_FALSE(m_auth->errorMessage());
}

TEST_F(LocalBackendAccount, RestoreAtTheNextLaunch)
{
    signUp(QStringLiteral("Ann"), QStringLiteral("ann@x.test"));
    const UserProfile signedUp = *m_auth->profile();
    const StoredTokens first = m_tokens->read();

    // Next launch: a fresh manager over the same stores gets a new token pair.
    m_auth = newManager();
    m_authenticated.clear();
    ASSERT_TRUE(wait([&](auto done) { m_auth->restoreSession(done); }));
    EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_auth->profile(), signedUp);
    EXPECT_TRUE(m_auth->hasLiveSession());
    EXPECT_EQ(m_authenticated, QList<UserProfile> { signedUp });
    EXPECT_NE(m_tokens->read().refreshToken, first.refreshToken);

    // The launch after that finds the backend gone: the cached copy, offline.
    m_backend.stop();
    m_auth = newManager();
    ASSERT_TRUE(wait([&](auto done) { m_auth->restoreSession(done); }));
    EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_auth->profile(), signedUp);
    EXPECT_FALSE(m_auth->hasLiveSession());
    EXPECT_FALSE(m_tokens->read().refreshToken.isEmpty());
}

TEST_F(LocalBackendAccount, RefusedRefreshTokenOpensTheGate)
{
    signUp(QStringLiteral("Ann"), QStringLiteral("ann@x.test"));
    m_tokens->write({ QStringLiteral("stale"), QStringLiteral("not-a-refresh-token") });
    m_auth = newManager();
    m_authenticated.clear();
    ASSERT_TRUE(wait([&](auto done) { m_auth->restoreSession(done); }));
    EXPECT_EQ(m_auth->state(), AuthManager::State::needsAuth);
    EXPECT_EQ(m_tokens->read(), StoredTokens {});
    EXPECT_FALSE(m_prefs->contains(AuthManager::profileKey));
    EXPECT_FALSE(m_auth->errorMessage());
    EXPECT_TRUE(m_authenticated.isEmpty());
}

TEST_F(LocalBackendAccount, AnotherUsersRowIsRefused)
{
    const QString otherId = bareAccount(QStringLiteral("other@x.test"));
    ASSERT_FALSE(otherId.isEmpty());
    signUp(QStringLiteral("Ann"), QStringLiteral("ann@x.test"));

    std::optional<AuthError> saveError;
    ASSERT_TRUE(wait([&](auto done) {
        m_auth->saveProfile(UserProfile { otherId, QStringLiteral("Mallory"), {}, QStringLiteral("m@x.test"), {} },
            [&, done](std::optional<AuthError> e) {
                saveError = e;
                done();
            });
    }));
    ASSERT_TRUE(saveError);
    EXPECT_EQ(saveError->kind, AuthError::Kind::message);
    EXPECT_TRUE(saveError->text.startsWith(QLatin1String("Couldn't save profile (HTTP 4"))) << saveError->text.toStdString();
    EXPECT_TRUE(m_backend.rows(QStringLiteral("profiles"), otherId).isEmpty());

    std::optional<UserProfile> fetched;
    bool answered = false;
    ASSERT_TRUE(wait([&](auto done) {
        m_auth->fetchProfile(otherId, [&, done](std::optional<AuthError> e, std::optional<UserProfile> p) {
            EXPECT_FALSE(e);
            fetched = p;
            answered = true;
            done();
        });
    }));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(fetched);
}

TEST_F(LocalBackendAccount, ErrorReportArrives)
{
    ErrorReporter reporter(*m_client);
    reporter.reportError(QStringLiteral("saveGlobals failed"), QStringLiteral("No space left on device"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_backend.rows(QStringLiteral("app_errors")).isEmpty(); }, 30'000));
    const QJsonObject row = m_backend.rows(QStringLiteral("app_errors"))[0].toObject();
    EXPECT_EQ(row.value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
    EXPECT_EQ(row.value(QStringLiteral("message")).toString(), QStringLiteral("saveGlobals failed"));
    EXPECT_EQ(row.value(QStringLiteral("context")).toString(), QStringLiteral("No space left on device"));
    EXPECT_EQ(row.value(QStringLiteral("app_version")).toString(), QStringLiteral("v0 (0) · beta"));
}
