/*
 * Turns a backend reply into either an error or tokens. Transport failures map straight to errors.
 * A successful answer yields tokens only when they were asked for and complete. Any other status
 * yields the body's own message, or else the HTTP status.
 */
#include "AuthAnswer.h"

#include "TextTools.h"

#include "model/JsonKit.h"

AuthAnswer AuthAnswer::read(const BackendReply &reply, bool wantTokens)
{
    switch (reply.outcome) {
    case BackendReply::Outcome::noAnswer:
        return { AuthError::network(), {} };
    case BackendReply::Outcome::notHttp:
        return { AuthError::message(QStringLiteral("No response")), {} };
    case BackendReply::Outcome::refused:
        return { AuthError::message(reply.error), {} };
    case BackendReply::Outcome::answered:
        break;
    }

    // A body that is not JSON leaves the object null. A success then returns nothing, and a
    // failure falls back to the status text.
    Json object;
    try {
        object = jsonkit::parseJson(reply.body);
    } catch (const JsonReadError &) {
    }
    const bool hasObject = object.is_object();

    if (reply.success()) {
        // The answer is empty when no tokens were wanted or the body is not an object.
        if (!wantTokens || !hasObject)
            return {};
        const auto access = texttools::textAt(object, "access_token");
        const auto refresh = texttools::textAt(object, "refresh_token");
        // The user's id sits under "user" when there is such an object, else at the top.
        const auto user = object.find("user");
        const auto id
            = user != object.end() && user->is_object() ? texttools::textAt(*user, "id") : texttools::textAt(object, "id");
        // An empty token could not authorise anything later; it counts as missing.
        if (!access || !refresh || !id || access->isEmpty() || refresh->isEmpty())
            return {};
        return { std::nullopt, Tokens { *access, *refresh, *id } };
    }

    if (hasObject) {
        // The first of these keys that has text wins. A body with both msg and message shows msg.
        for (const char *key : { "error_description", "msg", "message" }) {
            if (const auto text = texttools::textAt(object, key))
                return { AuthError::message(*text), {} };
        }
    }
    // For example, a 500 with no readable message reads "HTTP 500".
    return { AuthError::message(QStringLiteral("HTTP %1").arg(reply.status)), {} };
}
