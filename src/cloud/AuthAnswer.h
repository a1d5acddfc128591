#pragma once

#include "AuthError.h"
#include "BackendReply.h"

#include <QString>

#include <optional>

// The token pair and user id of a successful sign-in, sign-up or refresh.
struct Tokens
{
    QString accessToken;
    QString refreshToken;
    QString userID;

    bool operator==(const Tokens &) const = default;
};

// How an authentication answer reads: an error, or (on 2xx) tokens when they
// were wanted and all three texts are there, else nothing.
struct AuthAnswer
{
    std::optional<AuthError> error;
    std::optional<Tokens> tokens;

    static AuthAnswer read(const BackendReply &reply, bool wantTokens);
};
