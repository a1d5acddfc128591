/*
 * Reads and writes a profile as a JSON object with five string keys, and builds the name shown for
 * it.
 */
#include "UserProfile.h"

#include "TextTools.h"

QString UserProfile::displayName() const
{
    // The names are joined before trimming, so an empty first name leaves no leading blank, and
    // two empty names give empty text, which falls back to the e-mail.
    const QString name = texttools::trimBlanksAndTabs(firstName + QLatin1Char(' ') + lastName);
    return name.isEmpty() ? email : name;
}

UserProfile UserProfile::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    UserProfile p;
    p.id = r.req<QString>("id");
    p.firstName = r.req<QString>("firstName");
    p.lastName = r.req<QString>("lastName");
    p.email = r.req<QString>("email");
    p.company = r.req<QString>("company");
    return p;
}

Json UserProfile::toJson() const
{
    return ObjectWriter()
        .put("id", id)
        .put("firstName", firstName)
        .put("lastName", lastName)
        .put("email", email)
        .put("company", company)
        .done();
}
