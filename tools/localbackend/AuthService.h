#pragma once

#include "BackendTypes.h"

#include <string>

namespace ksvbackend {

class Database;

// The accounts part of the protocol ("/auth/v1/..."): sign-up (which signs in
// at once: there is no confirmation mail locally), password and refresh-token
// grants, and the password-reset request. Answers and errors take the hosted
// platform's shapes.
class AuthService
{
public:
    static constexpr int kAccessLifetimeSeconds = 3600;
    static constexpr int kRefreshLifetimeSeconds = 30 * 24 * 3600;

    AuthService(Database &db, Clock clock);

    Reply signUp(const std::string &body);
    Reply token(const std::string &grantType, const std::string &body);
    Reply recover(const std::string &body);

    enum class TokenState { valid, expired, unknown };
    // Looks up an access token; on success userId names its account.
    TokenState checkAccessToken(const std::string &token, std::string &userId);

private:
    Reply passwordGrant(const Json &request);
    Reply refreshGrant(const Json &request);
    // Issues a new token pair (caller holds the database lock).
    Reply sessionFor(const std::string &userId);

    Database &m_db;
    Clock m_clock;
};

} // namespace ksvbackend
