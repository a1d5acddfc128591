#include "AccountFixture.h"

#include <QSettings>
#include <QTest>

TEST(BackendConfig, EnvironmentOverFileOverProductionValues)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("backend.conf"));

    const BackendConfig production = BackendConfig::load(file);
    EXPECT_TRUE(production.usable());
    EXPECT_EQ(production.origin.scheme(), QStringLiteral("https"));
    EXPECT_EQ(production.publishableKey.size(), 46);
    EXPECT_TRUE(production.publishableKey.startsWith(QLatin1String("sb_publishable_")));

    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("origin"), QStringLiteral("https://studio.example.test/"));
        s.setValue(QStringLiteral("publishableKey"), QStringLiteral("sb_publishable_fromfile"));
    }
    const BackendConfig fromFile = BackendConfig::load(file);
    EXPECT_EQ(fromFile.origin, QUrl(QStringLiteral("https://studio.example.test")));
    EXPECT_EQ(fromFile.publishableKey, QStringLiteral("sb_publishable_fromfile"));

    qputenv("KESTOVA_BACKEND_URL", "http://127.0.0.1:54321");
    qputenv("KESTOVA_BACKEND_KEY", "sb_publishable_fromenv");
    const BackendConfig fromEnv = BackendConfig::load(file);
    qunsetenv("KESTOVA_BACKEND_URL");
    qunsetenv("KESTOVA_BACKEND_KEY");
    EXPECT_TRUE(fromEnv.usable());
    EXPECT_EQ(fromEnv.origin, QUrl(QStringLiteral("http://127.0.0.1:54321")));
    EXPECT_EQ(fromEnv.publishableKey, QStringLiteral("sb_publishable_fromenv"));

    // The default file lives in the user's config folder.
    EXPECT_TRUE(BackendConfig::defaultFilePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

TEST(BackendConfig, OnlyHttpsOrLoopback)
{
    const std::vector<std::pair<const char *, bool>> rows = {
        { "https://backend.kestova.app", true },
        { "https://backend.kestova.app/", true },
        { "http://127.0.0.1:54321", true },
        { "http://127.8.9.10", true },
        { "http://[::1]:8080", true },
        { "http://localhost:3000", true },
        { "http://LOCALHOST", true },
        { "https://localhost", true },
        { "http://backend.kestova.app", false },
        { "http://192.168.1.20:54321", false },
        { "http://localhost.evil.test", false },
        { "http://128.0.0.1", false },
        { "ftp://127.0.0.1", false },
        { "https://backend.kestova.app/api", false },
        { "https://user:pw@backend.kestova.app", false },
        { "backend.kestova.app", false },
        { "", false },
    };
    for (const auto &[text, ok] : rows) {
        SCOPED_TRACE(text);
        const BackendConfig c = BackendConfig::fromValues(QString::fromLatin1(text), QStringLiteral("k"));
        EXPECT_EQ(c.usable(), ok) << c.problem.toStdString();
        EXPECT_FALSE(c.problem.contains(QLatin1String("pw")));
    }
    // The key goes into headers as it is.
    for (const char *key : { "", "sb_publishable_a\r\nX-Evil: 1", "sb publishable" }) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(BackendConfig::fromValues(QStringLiteral("https://backend.kestova.app"), QString::fromLatin1(key)).usable());
    }
}

class RefusedOrigin : public AccountFixture
{
};

TEST_F(RefusedOrigin, NothingIsSentAndTheReasonIsShownAndLoggedOnce)
{
    static QStringList lines;
    lines.clear();
    const auto previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { lines << text; });

    m_client = std::make_unique<BackendClient>(
        BackendConfig::fromValues(QStringLiteral("http://backend.kestova.app"), QStringLiteral("k")), &m_network);
    m_auth = std::make_unique<AuthManager>(*m_client, *m_prefs, *m_tokens);
    ErrorReporter reporter(*m_client);
    EXPECT_TRUE(m_auth->profileReadRequest(fakeids::user).refused());

    runToEnd([&](auto done) { m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("pw"), done); });
    EXPECT_EQ(m_auth->errorMessage(), m_client->config().problem);
    reporter.reportError(QStringLiteral("saveLibrary failed"), QStringLiteral("x"));
    runToEnd([&](auto done) { m_auth->resetPassword(QStringLiteral("ann@x.test"), done); });
    qInstallMessageHandler(previous);

    EXPECT_TRUE(m_network.sent().isEmpty());
    EXPECT_TRUE(m_client->config().problem.contains(QLatin1String("https")));
    EXPECT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_auth->state(), AuthManager::State::loading);
}

TEST_F(RefusedOrigin, RestoreKeepsTheSessionForLater)
{
    m_client = std::make_unique<BackendClient>(
        BackendConfig::fromValues(QStringLiteral("http://10.0.0.2"), QStringLiteral("k")), &m_network);
    m_auth = std::make_unique<AuthManager>(*m_client, *m_prefs, *m_tokens);
    const UserProfile cached { fakeids::user, QStringLiteral("Ann"), {}, {}, {} };
    storeSession(QStringLiteral("refresh-OLD"), cached);
    runToEnd([&](auto done) { m_auth->restoreSession(done); });
    EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_auth->profile(), cached);
    EXPECT_FALSE(m_auth->hasLiveSession());
    EXPECT_EQ(m_tokens->read().refreshToken, QStringLiteral("refresh-OLD"));
    EXPECT_TRUE(m_network.sent().isEmpty());
}
