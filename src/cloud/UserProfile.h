#pragma once

#include "model/JsonKit.h"

#include <QString>

// The signed-in photographer as kept in the backend's "profiles" table.
struct UserProfile
{
    QString id; // the authentication service's user id
    QString firstName;
    QString lastName;
    QString email;
    QString company;

    bool operator==(const UserProfile &) const = default;

    // "first last" trimmed of blanks and tabs; the e-mail when that is empty.
    QString displayName() const;

    // The local copy's form; every key required.
    static UserProfile fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
