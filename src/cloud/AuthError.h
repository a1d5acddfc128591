#pragma once

#include <QString>

// Failure of an account request or operation.
struct AuthError
{
    enum class Kind {
        message, // text shown to the user unchanged
        network, // no answer at all
        other, // failed before or beside the backend (request refused locally)
    };

    Kind kind = Kind::other;
    QString text;

    static AuthError message(const QString &text) { return { Kind::message, text }; }
    static AuthError network() { return { Kind::network, {} }; }
    static AuthError other(const QString &text) { return { Kind::other, text }; }

    bool operator==(const AuthError &) const = default;
};
