#pragma once

#include "FakeNetwork.h"

#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "cloud/ErrorReporter.h"
#include "cloud/FileTokenStore.h"
#include "platform/Preferences.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace fakeids {
inline const QString user = QStringLiteral("6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");
inline const QString otherUser = QStringLiteral("0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9");
} // namespace fakeids

// A small stand-in for the backend's auth and profiles endpoints, answering the
// FakeNetwork; each field says how it behaves.
struct FakeAccountServer
{
    QString userId = fakeids::user;
    QString accessToken = QStringLiteral("access-AAA");
    QString refreshToken = QStringLiteral("refresh-RRR");
    bool reachable = true;
    bool passwordAccepted = true;
    bool signUpGivesSession = true;
    bool refreshAccepted = true;
    int profileSaveStatus = 201;
    std::optional<Json> profileRow; // the stored row, snake_case columns
    bool saveCreatesRow = true;

    FakeNetwork::Answer answer(const FakeNetwork::Sent &sent);
    QByteArray tokenBody() const;
};

class AccountFixture : public ::testing::Test
{
protected:
    AccountFixture();

    // Runs an operation that takes a done callback and waits until it is called.
    bool runToEnd(const std::function<void(std::function<void()>)> &op);

    QTemporaryDir m_dir;
    FakeAccountServer m_server;
    FakeNetwork m_network;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<FileTokenStore> m_tokens;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<AuthManager> m_auth;
    QList<UserProfile> m_authenticatedCalls;

    void storeSession(const QString &refresh, const std::optional<UserProfile> &cached);
};
