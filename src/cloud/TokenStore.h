#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The session's token pair as kept between runs.
struct StoredTokens
{
    QString accessToken;
    QString refreshToken;

    bool operator==(const StoredTokens &) const = default;
};

// Where the tokens are kept between runs. Never in the preferences file:
// the platform's secret store, or a private file where none answers.
class TokenStore
{
public:
    static inline const QString accessTokenKey = QStringLiteral("ksv.auth.accessToken");
    static inline const QString refreshTokenKey = QStringLiteral("ksv.auth.refreshToken");

    virtual ~TokenStore() = default;
    // Calls then with what is stored (empty texts when nothing is), unless
    // context is gone by then. May answer before returning.
    virtual void load(QObject *context, std::function<void(const StoredTokens &)> then) = 0;
    virtual void save(const StoredTokens &tokens) = 0;
    // Removes both keys.
    virtual void clear() = 0;
};
