/*
 * Tests the token stores that keep an access and refresh token pair. The file-backed store is
 * expected to keep its file private (mode 0600) and to answer read() from memory at once. Saves
 * run without the calling thread syncing to disk, so checks on the file first call waitForSaves. A
 * write that cannot land is expected to fail and keep the previous pair. Further tests check that
 * sign-in puts the tokens in the store and not in the preferences, and that the keychain store
 * falls back to the same private file when no session bus answers.
 */
#include "AccountFixture.h"

#include "cloud/KeychainTokenStore.h"
#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>

#include <chrono>

#include <sys/stat.h>

namespace {

// Long enough for any disk the tests run on; no test waits this long.
constexpr std::chrono::seconds kLanding { 30 };

// Gives the permission bits of path, or 0 when stat fails, so a missing file fails a 0600 check
// instead of stopping the test.
unsigned modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // The mask drops the file-type bits: a regular file reporting 0100600 compares as 0600. The
    // setuid, setgid and sticky bits are kept, so any of them also fails the check.
    return st.st_mode & 07777;
}

} // namespace

TEST(FileTokenStore, PrivateFileRoundTrip)
{
    QTemporaryDir dir;
    // The "sub" directory does not exist yet, so the first write must create it.
    const QString path = dir.filePath(QStringLiteral("sub/tokens.json"));
    FileTokenStore store(path);
    // With no file on disk, the store reads as an empty pair.
    EXPECT_EQ(store.read(), StoredTokens {});

    ASSERT_TRUE(store.write({ QStringLiteral("a1"), QStringLiteral("r1") }));
    // write() returns before the file lands, so without this wait the mode and content checks
    // below could run too early.
    ASSERT_TRUE(store.waitForSaves(kLanding));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(store.read(), (StoredTokens { QStringLiteral("a1"), QStringLiteral("r1") }));

    // An existing file readable by others becomes private on the next write.
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(store.write({ QStringLiteral("a2"), QStringLiteral("r2") }));
    ASSERT_TRUE(store.waitForSaves(kLanding));
    EXPECT_EQ(modeOf(path), 0600u);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is parsed as plain JSON, bypassing the store, to pin the on-disk key names.
    const Json j = jsonkit::parseJson(file.readAll());
    EXPECT_EQ(j, Json({ { "ksv.auth.accessToken", "a2" }, { "ksv.auth.refreshToken", "r2" } }));
    file.close();

    QObject context;
    StoredTokens loaded;
    // loaded is checked with no waiting, so this store's load is expected to call back before it
    // returns.
    store.load(&context, [&](const StoredTokens &t) { loaded = t; });
    EXPECT_EQ(loaded.refreshToken, QStringLiteral("r2"));

    // clear() is checked at once with no wait, so the file must be gone when it returns.
    store.clear();
    EXPECT_FALSE(QFile::exists(path));

    // The reused QFile writes unparsable text, and a fresh store must read it as an empty pair
    // rather than fail.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();
    EXPECT_EQ(FileTokenStore(path).read(), StoredTokens {});
}

// Writes in quick succession never make the caller flush to disk, read()
// answers with the newest at once, and the private file holds the newest
// pair once the store is gone.
TEST(FileTokenStore, WritesLandInOrderWithoutTheCallerWaitingForTheDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tokens.json"));
    // The count taken before the loop must match afterwards, so no write, clear or store
    // destruction on this thread may sync to disk.
    const int ownSyncs = AtomicFile::syncsOnThisThreadForTests();
    {
        FileTokenStore store(path);
        for (int i = 0; i < 100; ++i) {
            const StoredTokens tokens { QStringLiteral("a%1").arg(i), QStringLiteral("r%1").arg(i) };
            ASSERT_TRUE(store.write(tokens));
            ASSERT_EQ(store.read(), tokens);
            // Clears run at i = 5, 15, … 95, and each is followed by at least one write, so the
            // newest pair at the end is a99/r99.
            if (i % 10 == 5) {
                store.clear();
                ASSERT_EQ(store.read(), StoredTokens {});
            }
        }
    }
    // The store was destroyed at the end of the block above, and the file is expected to hold the
    // newest pair, so destruction must let queued saves finish.
    EXPECT_EQ(AtomicFile::syncsOnThisThreadForTests(), ownSyncs);
    EXPECT_EQ(FileTokenStore(path).read(), (StoredTokens { QStringLiteral("a99"), QStringLiteral("r99") }));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("tokens.json") });

    // Signed out last: no file once the store is gone.
    {
        // The queued write must not land after the clear, or the file would reappear.
        FileTokenStore store(path);
        ASSERT_TRUE(store.write({ QStringLiteral("a"), QStringLiteral("r") }));
        store.clear();
    }
    EXPECT_FALSE(QFile::exists(path));
}

// A full disk: the write says so at once, the file keeps the pair before it
// and read() answers with that pair, and no temporary file stays.
TEST(FileTokenStore, AFailedWriteKeepsTheOldPair)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tokens.json"));
    FileTokenStore store(path);
    const StoredTokens old { QStringLiteral("a1"), QStringLiteral("r1") };
    ASSERT_TRUE(store.write(old));
    ASSERT_TRUE(store.waitForSaves(kLanding));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    bool written = true;
    {
        // The limit allows only 8 bytes more than the current file, so a 4000-character token
        // cannot be written. The limit lifts when this block ends, so the failure has to come from
        // write() itself.
        FileSizeLimit limit(before.size() + 8);
        ASSERT_TRUE(limit.isActive());
        written = store.write({ QString(4000, QLatin1Char('a')), QStringLiteral("r2") });
    }
    EXPECT_FALSE(written);
    // After the failed write, the in-memory answer is still the old pair, not the rejected one.
    EXPECT_EQ(store.read(), old);
    ASSERT_TRUE(store.waitForSaves(kLanding));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("tokens.json") });
    EXPECT_EQ(FileTokenStore(path).read(), old);
}

class TokenPlacement : public AccountFixture
{
};

TEST_F(TokenPlacement, TokensGoToTheStoreNotThePreferences)
{
    // runToEnd drives the asynchronous sign-in until done is called.
    runToEnd([&](auto done) { m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw"), done); });
    ASSERT_EQ(m_auth->state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_tokens->read(), (StoredTokens { m_server.accessToken, m_server.refreshToken }));
    m_prefs->sync();
    EXPECT_FALSE(m_prefs->contains(TokenStore::accessTokenKey));
    EXPECT_FALSE(m_prefs->contains(TokenStore::refreshTokenKey));
    // The profile key shows the sign-in did write preferences, so the two absent token keys are
    // meaningful.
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
    // Here saving is asynchronous, so the test polls for the fallback file for up to 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 20'000));
    EXPECT_EQ(modeOf(path), 0600u);

    QObject context;
    std::optional<StoredTokens> loaded;
    store.load(&context, [&](const StoredTokens &t) { loaded = t; });
    // Unlike the file store, this load may answer later, so the test waits for the callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }, 20'000));
    EXPECT_EQ(*loaded, (StoredTokens { QStringLiteral("a1"), QStringLiteral("r1") }));

    store.clear();
    EXPECT_FALSE(QFile::exists(path));
}
