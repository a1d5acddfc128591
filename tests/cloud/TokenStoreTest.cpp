#include "AccountFixture.h"

#include "cloud/KeychainTokenStore.h"

#include <QFile>
#include <QObject>
#include <QTest>

#include <sys/stat.h>

namespace {

unsigned modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

} // namespace

TEST(FileTokenStore, PrivateFileRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/tokens.json"));
    FileTokenStore store(path);
    EXPECT_EQ(store.read(), StoredTokens {});

    ASSERT_TRUE(store.write({ QStringLiteral("a1"), QStringLiteral("r1") }));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(store.read(), (StoredTokens { QStringLiteral("a1"), QStringLiteral("r1") }));

    // An existing file readable by others becomes private on the next write.
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(store.write({ QStringLiteral("a2"), QStringLiteral("r2") }));
    EXPECT_EQ(modeOf(path), 0600u);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json j = jsonkit::parseJson(file.readAll());
    EXPECT_EQ(j, Json({ { "ksv.auth.accessToken", "a2" }, { "ksv.auth.refreshToken", "r2" } }));
    file.close();

    QObject context;
    StoredTokens loaded;
    store.load(&context, [&](const StoredTokens &t) { loaded = t; });
    EXPECT_EQ(loaded.refreshToken, QStringLiteral("r2"));

    store.clear();
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();
    EXPECT_EQ(store.read(), StoredTokens {});
}

class TokenPlacement : public AccountFixture
{
};

TEST_F(TokenPlacement, TokensGoToTheStoreNotThePreferences)
{
    runToEnd([&](auto done) { m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw"), done); });
    ASSERT_EQ(m_auth->state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_tokens->read(), (StoredTokens { m_server.accessToken, m_server.refreshToken }));
    m_prefs->sync();
    EXPECT_FALSE(m_prefs->contains(TokenStore::accessTokenKey));
    EXPECT_FALSE(m_prefs->contains(TokenStore::refreshTokenKey));
    EXPECT_TRUE(m_prefs->contains(AuthManager::profileKey));
}

TEST(KeychainTokenStore, FallsBackToThePrivateFileWithoutASecretService)
{
    // No session bus at all: the secret service cannot answer.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestova-test-bus");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tokens.json"));
    KeychainTokenStore store(path);
    store.save({ QStringLiteral("a1"), QStringLiteral("r1") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 20'000));
    EXPECT_EQ(modeOf(path), 0600u);

    QObject context;
    std::optional<StoredTokens> loaded;
    store.load(&context, [&](const StoredTokens &t) { loaded = t; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }, 20'000));
    EXPECT_EQ(*loaded, (StoredTokens { QStringLiteral("a1"), QStringLiteral("r1") }));

    store.clear();
    EXPECT_FALSE(QFile::exists(path));
}
