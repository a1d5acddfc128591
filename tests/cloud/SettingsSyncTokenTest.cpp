// The settings sync when the access token has expired: the local backend run
// in this process on a clock the test moves.
#include "StudioComputer.h"

#include "localbackend/BackendServer.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("sb_publishable_syncTokenTestKeyForLocalBack01");

class SettingsSyncToken : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_server = std::make_unique<ksvbackend::BackendServer>(ksvbackend::BackendConfig { m_dir.path().toStdString(),
            kKey.toStdString(), {}, [this] { return m_start + std::chrono::seconds(m_offset.load()); } });
        const int port = m_server->bind(0);
        ASSERT_GT(port, 0);
        m_thread = std::thread([this] { m_server->run(); });
        m_client
            = std::make_unique<BackendClient>(BackendConfig::fromValues(QStringLiteral("http://127.0.0.1:%1").arg(port), kKey));
        m_computer = std::make_unique<StudioComputer>(*m_client);
        ASSERT_TRUE(m_computer->signUp(QStringLiteral("ann@x.test")));
    }

    void TearDown() override
    {
        // Closing the client's connections first lets the server stop at once.
        m_computer.reset();
        m_client.reset();
        if (m_server)
            m_server->stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    QTemporaryDir m_dir;
    const std::chrono::system_clock::time_point m_start = std::chrono::system_clock::now();
    std::atomic<long long> m_offset { 0 };
    std::unique_ptr<ksvbackend::BackendServer> m_server;
    std::thread m_thread;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<StudioComputer> m_computer;
};

} // namespace

TEST_F(SettingsSyncToken, AnExpiredTokenIsRenewedOnceAndTheSyncGoesOn)
{
    const StoredTokens before = m_computer->tokens->read();
    m_offset = 3600; // the access token has just expired
    m_computer->setCompany(QStringLiteral("After an hour"));
    ASSERT_TRUE(m_computer->firePush());
    EXPECT_EQ(m_computer->sync->status().kind, SyncStatus::Kind::synced) << m_computer->sync->status().text.toStdString();
    EXPECT_NE(m_computer->tokens->read().accessToken, before.accessToken);

    ASSERT_TRUE(m_computer->run(&SettingsSync::sync));
    EXPECT_EQ(m_computer->sync->status().kind, SyncStatus::Kind::synced);
}

TEST_F(SettingsSyncToken, ARefusedRenewalShowsTheError)
{
    // Both tokens have expired: the renewal is refused and nothing is tried again.
    m_offset = 31 * 24 * 3600;
    ASSERT_TRUE(m_computer->run(&SettingsSync::sync));
    const SyncStatus status = m_computer->sync->status();
    EXPECT_EQ(status.kind, SyncStatus::Kind::error);
    EXPECT_TRUE(status.text.startsWith(QLatin1String("HTTP 401: "))) << status.text.toStdString();
    EXPECT_FALSE(m_computer->sync->pushPending());
}
