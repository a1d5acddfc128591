/*
 * Handles sign-up, password and refresh-token grants, password-reset requests and access-token
 * checks against the users and tokens tables. The public entry points parse the JSON body,
 * validate it, then take the database lock. Sign-up and both grants finish in sessionFor, which
 * runs under the caller's lock and transaction: it stores digests of a fresh token pair and builds
 * the session answer from the user row. The caller commits only after sessionFor returns. The
 * shared Database reference and the injected clock set every timestamp and expiry.
 */
#include "AuthService.h"

#include "Crypto.h"
#include "Database.h"
#include "JsonBody.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace ksvbackend {

namespace {

// The status goes into the body's "code" as well as the HTTP status given by the caller, so each
// call site passes the same number twice, e.g. 422 for a weak password.
Json authError(const std::string &code, const std::string &msg, int status)
{
    return Json { { "code", status }, { "error_code", code }, { "msg", msg } };
}

// Both grants use this one 400 shape, so an unknown address and a wrong password give identical
// answers.
Reply grantError(const std::string &description)
{
    return jsonReply(400, Json { { "error", "invalid_grant" }, { "error_description", description } });
}

// Parses a request body that must be a JSON object; none otherwise.
std::optional<Json> parseObject(const std::string &body)
{
    // Arrays and scalars are refused here as well as text that does not parse.
    auto j = parseJsonBody(body);
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

Reply badJson()
{
    return jsonReply(400, authError("bad_json", "Could not parse request body as JSON", 400));
}

// A missing or non-string field gives an empty string, which callers treat as absent; {"email": 5}
// yields "".
std::string textField(const Json &j, const char *key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Addresses are kept trimmed and in lower case, as the platform does.
std::string normalEmail(std::string email)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    email.erase(email.begin(), std::find_if(email.begin(), email.end(), notSpace));
    email.erase(std::find_if(email.rbegin(), email.rend(), notSpace).base(), email.end());
    std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return email;
}

// Requires exactly one '@' with text on both sides, at most 255 bytes, and no space, control byte,
// DEL or angle bracket. "a@b" passes (no dot is needed), while "@b", "a@" and "a@b@c" fail.
bool plausibleEmail(const std::string &email)
{
    const auto at = email.find('@');
    if (email.size() > 255 || at == std::string::npos || at == 0 || at + 1 >= email.size()
        || email.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(
        email.begin(), email.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f || c == '<' || c == '>'; });
}

// Verifying against this when the address is unknown keeps both answers equally slow.
const std::string &dummyHash()
{
    // Hashed once, on first use; initialisation of a function-local static is thread-safe in C++.
    static const std::string hash = crypto::hashPassword("kestova-no-such-account").value_or(std::string());
    return hash;
}

} // namespace

AuthService::AuthService(Database &db, Clock clock)
    : m_db(db)
    , m_clock(std::move(clock))
{
}

Reply AuthService::signUp(const std::string &body)
{
    const auto request = parseObject(body);
    if (!request)
        return badJson();
    const std::string email = normalEmail(textField(*request, "email"));
    const std::string password = textField(*request, "password");
    if (email.empty() || password.empty())
        return jsonReply(400, authError("validation_failed", "Signup requires a valid password", 400));
    if (!plausibleEmail(email))
        return jsonReply(400, authError("validation_failed", "Unable to validate email address: invalid format", 400));
    // size() counts bytes, so three two-byte UTF-8 characters pass.
    if (password.size() < 6)
        return jsonReply(422, authError("weak_password", "Password should be at least 6 characters.", 422));

    // Only an object under "data" is kept; any other value is stored as {}.
    Json metadata = Json::object();
    if (auto it = request->find("data"); it != request->end() && it->is_object())
        metadata = *it;

    // The slow hash runs before the lock so other requests are not held up.
    const auto hash = crypto::hashPassword(password);
    if (!hash)
        return jsonReply(500, authError("unexpected_failure", "Could not store the password", 500));

    // The lock is held to the end of the function, so two sign-ups for one address cannot both
    // pass the existence check.
    auto guard = m_db.lock();
    {
        auto q = m_db.prepare("SELECT 1 FROM users WHERE email = ?1");
        q.bind(1, email);
        if (q.step())
            return jsonReply(422, authError("user_already_exists", "User already registered", 422));
    }
    const std::string id = crypto::newUuid();
    // The user row and the tokens that sessionFor inserts are committed together; the answer is
    // built before the commit.
    Database::Transaction tx(m_db);
    m_db.prepare("INSERT INTO users(id, email, password_hash, user_metadata, created_at) VALUES(?1, ?2, ?3, ?4, ?5)")
        .bind(1, id)
        .bind(2, email)
        .bind(3, *hash)
        .bind(4, metadata.dump())
        .bind(5, unixSeconds(m_clock()))
        .run();
    Reply reply = sessionFor(id);
    tx.commit();
    return reply;
}

Reply AuthService::token(const std::string &grantType, const std::string &body)
{
    const auto request = parseObject(body);
    if (!request)
        return badJson();
    // The grant type comes from the query string, not the body.
    if (grantType == "password")
        return passwordGrant(*request);
    if (grantType == "refresh_token")
        return refreshGrant(*request);
    return jsonReply(400, Json { { "error", "unsupported_grant_type" }, { "error_description", "unsupported_grant_type" } });
}

Reply AuthService::passwordGrant(const Json &request)
{
    const std::string email = normalEmail(textField(request, "email"));
    const std::string password = textField(request, "password");
    if (email.empty() || password.empty())
        return grantError("Invalid login credentials");

    std::string id;
    std::string hash;
    {
        // The lock covers only the lookup; the slow verification below runs without it.
        auto guard = m_db.lock();
        auto q = m_db.prepare("SELECT id, password_hash FROM users WHERE email = ?1");
        q.bind(1, email);
        if (q.step()) {
            id = q.text(0);
            hash = q.text(1);
        }
    }
    // An unknown address is still verified, against the dummy hash. The id.empty() test on the
    // next line keeps such a match from ever signing anyone in.
    const bool ok = crypto::verifyPassword(id.empty() ? dummyHash() : hash, password);
    if (id.empty() || !ok)
        return grantError("Invalid login credentials");

    // The lock is taken again because sessionFor requires it held; the UPDATE and the new tokens
    // commit together.
    auto guard = m_db.lock();
    Database::Transaction tx(m_db);
    m_db.prepare("UPDATE users SET last_sign_in_at = ?2 WHERE id = ?1").bind(1, id).bind(2, unixSeconds(m_clock())).run();
    Reply reply = sessionFor(id);
    tx.commit();
    return reply;
}

Reply AuthService::refreshGrant(const Json &request)
{
    const std::string token = textField(request, "refresh_token");
    if (token.empty())
        return grantError("Invalid Refresh Token: Refresh Token Not Found");

    auto guard = m_db.lock();
    Database::Transaction tx(m_db);
    // Only digests are stored, so the lookup is by digest of the presented token.
    const std::string digest = crypto::tokenDigest(token);
    std::string userId;
    std::int64_t expiresAt = 0;
    {
        auto q = m_db.prepare("SELECT user_id, expires_at FROM tokens WHERE digest = ?1 AND kind = 'refresh'");
        q.bind(1, digest);
        if (!q.step())
            return grantError("Invalid Refresh Token: Refresh Token Not Found");
        userId = q.text(0);
        expiresAt = q.integer(1);
    }
    // A refresh token works once: the new pair replaces it.
    m_db.prepare("DELETE FROM tokens WHERE digest = ?1").bind(1, digest).run();
    // An expiry equal to now counts as expired: expiresAt 1000 at now 1000 is refused. The commit
    // still runs so that the deletion above is kept.
    if (expiresAt <= unixSeconds(m_clock())) {
        tx.commit();
        return grantError("Invalid Refresh Token: Refresh Token Expired");
    }
    Reply reply = sessionFor(userId);
    tx.commit();
    return reply;
}

Reply AuthService::recover(const std::string &body)
{
    const auto request = parseObject(body);
    if (!request)
        return badJson();
    // Nothing is mailed locally; the answer is the same whether or not the account exists.
    std::fprintf(stderr, "kestova-backend: password reset requested (no e-mail is sent by the local backend)\n");
    // Answers 200 {} whether or not the address exists.
    return jsonReply(200, Json::object());
}

Reply AuthService::sessionFor(const std::string &userId)
{
    const auto now = m_clock();
    const std::int64_t nowSecs = unixSeconds(now);
    // Expired tokens of every account are purged each time a session is issued; checkAccessToken
    // leaves them in place.
    m_db.prepare("DELETE FROM tokens WHERE expires_at <= ?1").bind(1, nowSecs).run();

    const std::string access = crypto::randomToken();
    const std::string refresh = crypto::randomToken();
    auto insert = [&](const std::string &token, const char *kind, std::int64_t expires) {
        m_db.prepare("INSERT INTO tokens(digest, kind, user_id, expires_at) VALUES(?1, ?2, ?3, ?4)")
            .bind(1, crypto::tokenDigest(token))
            .bind(2, std::string(kind))
            .bind(3, userId)
            .bind(4, expires)
            .run();
    };
    // With nowSecs 1000, the access token expires at 4600 and the refresh token at 1000 + 2592000
    // = 2593000.
    insert(access, "access", nowSecs + kAccessLifetimeSeconds);
    insert(refresh, "refresh", nowSecs + kRefreshLifetimeSeconds);

    auto q = m_db.prepare("SELECT email, user_metadata, created_at, last_sign_in_at FROM users WHERE id = ?1");
    q.bind(1, userId);
    if (!q.step())
        return grantError("User not found");
    const auto secondsToIso
        = [](std::int64_t s) { return isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(s))); };
    // There is no confirmation step, so the creation time also serves as the confirmation times.
    const std::string created = secondsToIso(q.integer(2));
    // A non-throwing parse: stored metadata that does not parse is sent as {}.
    Json metadata = Json::parse(q.text(1), nullptr, false);
    if (metadata.is_discarded())
        metadata = Json::object();
    Json user {
        { "id", userId },
        { "aud", "authenticated" },
        { "role", "authenticated" },
        { "email", q.text(0) },
        { "email_confirmed_at", created },
        { "phone", "" },
        { "confirmed_at", created },
        { "last_sign_in_at", q.isNull(3) ? created : secondsToIso(q.integer(3)) },
        { "app_metadata", Json { { "provider", "email" }, { "providers", Json::array({ "email" }) } } },
        { "user_metadata", metadata },
        { "identities", Json::array() },
        { "created_at", created },
        { "updated_at", isoTime(now) },
    };
    // expires_in is relative seconds; expires_at is the same moment as absolute Unix seconds.
    return jsonReply(200,
        Json {
            { "access_token", access },
            { "token_type", "bearer" },
            { "expires_in", kAccessLifetimeSeconds },
            { "expires_at", nowSecs + kAccessLifetimeSeconds },
            { "refresh_token", refresh },
            { "user", user },
        });
}

AuthService::TokenState AuthService::checkAccessToken(const std::string &token, std::string &userId)
{
    auto guard = m_db.lock();
    // kind = 'access' keeps a refresh token from being accepted as a bearer.
    auto q = m_db.prepare("SELECT user_id, expires_at FROM tokens WHERE digest = ?1 AND kind = 'access'");
    q.bind(1, crypto::tokenDigest(token));
    if (!q.step())
        return TokenState::unknown;
    // Uses the same rule as refreshGrant: an expiry equal to now is expired. userId is written
    // only on the valid path.
    if (q.integer(1) <= unixSeconds(m_clock()))
        return TokenState::expired;
    userId = q.text(0);
    return TokenState::valid;
}

} // namespace ksvbackend
