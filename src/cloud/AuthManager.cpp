/*
 * Runs every account operation against the backend: sign-up, sign-in, password reset, restoring a
 * saved session and sending requests that need the user's token. Replies from the auth endpoints
 * go through authRequest into an AuthAnswer; tokens are kept in m_tokens and persisted through the
 * TokenStore, and the last known profile is cached as JSON in Preferences. Results are published
 * through setState, setBusy and the two message setters, each emitting its signal only on a real
 * change. restoreSession is the entry point at launch; signUp, signIn and resetPassword each set
 * busy first and clear it before calling their done callback.
 */
#include "AuthManager.h"

#include "TextTools.h"

#include "platform/Preferences.h"

#include <QPointer>

namespace {

// Gives the fallback when the key is absent or holds anything but a string, so a JSON null or a
// number never reaches a QString.
QString textOr(const Json &object, const char *key, const QString &fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return fallback;
    return QString::fromStdString(it->get<std::string>());
}

// Lets every operation accept an empty std::function as its done callback.
void call(const std::function<void()> &done)
{
    if (done)
        done();
}

} // namespace

AuthManager::AuthManager(BackendClient &backend, Preferences &preferences, TokenStore &tokenStore, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
    , m_preferences(preferences)
    , m_tokenStore(tokenStore)
{
}

// ---- requests ----------------------------------------------------------------

void AuthManager::authRequest(
    const QString &endpoint, const Json &body, bool wantTokens, std::function<void(const AuthAnswer &)> then)
{
    // The reply is read into an AuthAnswer, with wantTokens passed along, before the caller's
    // continuation sees it.
    m_backend.send(m_backend.authRequest(endpoint, body), this,
        [wantTokens, then = std::move(then)](const BackendReply &reply) { then(AuthAnswer::read(reply, wantTokens)); });
}

// Only the access and refresh tokens are kept, not the user id. The session is marked live and
// persisted at once.
void AuthManager::storeTokens(const Tokens &tokens)
{
    m_tokens = { tokens.accessToken, tokens.refreshToken };
    m_live = true;
    m_tokenStore.save(m_tokens);
}

void AuthManager::applyAuthHeaders(BackendRequest &request) const
{
    // A request that is already refused keeps its first refusal text.
    if (request.refused())
        return;
    // The user's own token only: without one the request is not sent at all.
    if (!BackendConfig::isHeaderSafe(m_tokens.accessToken)) {
        request.refusal = QStringLiteral("Not signed in.");
        return;
    }
    // Both headers are set together: the publishable key identifies the app and the bearer token
    // identifies the user.
    request.request.setRawHeader("apikey", m_backend.config().publishableKey.toUtf8());
    request.request.setRawHeader("Authorization", "Bearer " + m_tokens.accessToken.toUtf8());
}

BackendRequest AuthManager::profileReadRequest(const QString &userId) const
{
    BackendRequest r = m_backend.readRow(QStringLiteral("profiles"), userId, profileColumns);
    applyAuthHeaders(r);
    return r;
}

BackendRequest AuthManager::profileSaveRequest(const UserProfile &profile) const
{
    // The id and e-mail are always written; empty names and company are left out of the body
    // instead of being sent as empty strings.
    ObjectWriter w;
    w.put("id", profile.id).put("email", profile.email);
    if (!profile.firstName.isEmpty())
        w.put("first_name", profile.firstName);
    if (!profile.lastName.isEmpty())
        w.put("last_name", profile.lastName);
    if (!profile.company.isEmpty())
        w.put("company", profile.company);
    BackendRequest r = m_backend.upsertRow(QStringLiteral("profiles"), w.done());
    applyAuthHeaders(r);
    return r;
}

void AuthManager::fetchProfile(
    const QString &userId, std::function<void(std::optional<AuthError>, std::optional<UserProfile>)> then)
{
    m_backend.send(profileReadRequest(userId), this, [userId, then = std::move(then)](const BackendReply &reply) {
        // Only transport failures count as errors here: noAnswer becomes a network error and
        // refused carries its reason. A failing HTTP status, an unparsable body, an empty array or
        // any row that is not an object all give no error and no profile, which callers read as
        // "no profile yet".
        if (reply.outcome == BackendReply::Outcome::noAnswer)
            return then(AuthError::network(), std::nullopt);
        if (reply.outcome == BackendReply::Outcome::refused)
            return then(AuthError::other(reply.error), std::nullopt);
        if (!reply.success())
            return then(std::nullopt, std::nullopt);
        Json rows;
        try {
            rows = jsonkit::parseJson(reply.body);
        } catch (const JsonReadError &) {
            return then(std::nullopt, std::nullopt);
        }
        if (!rows.is_array() || rows.empty())
            return then(std::nullopt, std::nullopt);
        for (const Json &row : rows) {
            if (!row.is_object())
                return then(std::nullopt, std::nullopt);
        }
        // Only the first row is used. A missing id falls back to the id that was asked for, and
        // other missing fields become empty.
        const Json &row = rows.front();
        UserProfile p;
        p.id = textOr(row, "id", userId);
        p.firstName = textOr(row, "first_name", {});
        p.lastName = textOr(row, "last_name", {});
        p.email = textOr(row, "email", {});
        p.company = textOr(row, "company", {});
        then(std::nullopt, p);
    });
}

void AuthManager::saveProfile(const UserProfile &profile, std::function<void(std::optional<AuthError>)> then)
{
    m_backend.send(profileSaveRequest(profile), this, [then = std::move(then)](const BackendReply &reply) {
        // A notHttp outcome is treated as saved. An answered reply with a failing status becomes a
        // message such as "Couldn't save profile (HTTP 403)".
        switch (reply.outcome) {
        case BackendReply::Outcome::noAnswer:
            return then(AuthError::network());
        case BackendReply::Outcome::refused:
            return then(AuthError::other(reply.error));
        case BackendReply::Outcome::notHttp:
            return then(std::nullopt);
        case BackendReply::Outcome::answered:
            break;
        }
        if (!reply.success())
            return then(AuthError::message(QStringLiteral("Couldn't save profile (HTTP %1)").arg(reply.status)));
        then(std::nullopt);
    });
}

// ---- local copies -----------------------------------------------------------

std::optional<UserProfile> AuthManager::loadCachedProfile() const
{
    // An empty stored string means nothing is cached, and unreadable JSON is treated the same way.
    const QString text = m_preferences.stringValue(profileKey);
    if (text.isEmpty())
        return std::nullopt;
    try {
        return UserProfile::fromJson(jsonkit::parseJson(text.toUtf8()));
    } catch (const JsonReadError &) {
        return std::nullopt;
    }
}

void AuthManager::storeCachedProfile(const std::optional<UserProfile> &profile)
{
    if (profile)
        m_preferences.setValue(profileKey, QString::fromUtf8(jsonkit::dumpJson(profile->toJson())));
    else
        m_preferences.remove(profileKey);
    // Synced right away so the cache is written out without waiting for Preferences to do it
    // later.
    m_preferences.sync();
}

void AuthManager::signOut()
{
    // Clears memory, the token store and the cached profile but leaves the published state alone;
    // callers set needsAuth themselves.
    m_tokens = {};
    m_live = false;
    m_tokenStore.clear();
    storeCachedProfile(std::nullopt);
}

// ---- published state --------------------------------------------------------

void AuthManager::setState(State state, std::optional<UserProfile> profile)
{
    // Compares the profile too, so signing in as a different user while already authenticated
    // still emits.
    if (m_state == state && m_profile == profile)
        return;
    m_state = state;
    m_profile = std::move(profile);
    emit stateChanged();
}

void AuthManager::setNeedsAuth()
{
    setState(State::needsAuth);
}

void AuthManager::becomeAuthenticated(const UserProfile &profile)
{
    // The state is published before the callback runs, so the callback already sees authenticated.
    setState(State::authenticated, profile);
    if (m_onAuthenticated)
        m_onAuthenticated(profile);
}

void AuthManager::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void AuthManager::setErrorMessage(std::optional<QString> text)
{
    if (m_errorMessage == text)
        return;
    m_errorMessage = std::move(text);
    emit messagesChanged();
}

void AuthManager::setInfoMessage(std::optional<QString> text)
{
    if (m_infoMessage == text)
        return;
    m_infoMessage = std::move(text);
    emit messagesChanged();
}

// Can emit messagesChanged twice when both messages were set.
void AuthManager::clearMessages()
{
    setErrorMessage(std::nullopt);
    setInfoMessage(std::nullopt);
}

void AuthManager::fail(const AuthError &error, const QString &otherText, const std::function<void()> &done)
{
    // Error text depends on the kind: a message shows its own text, a network error the
    // no-internet text, anything else the caller's fallback. Busy is cleared before done runs.
    switch (error.kind) {
    case AuthError::Kind::message:
        setErrorMessage(error.text);
        break;
    case AuthError::Kind::network:
        setErrorMessage(noInternetText);
        break;
    case AuthError::Kind::other:
        setErrorMessage(otherText);
        break;
    }
    setBusy(false);
    call(done);
}

// ---- operations -------------------------------------------------------------

void AuthManager::refreshTokens(std::function<void(std::optional<AuthError>, const QString &userId)> then)
{
    // With no refresh token the answer comes at once, without a request.
    if (m_tokens.refreshToken.isEmpty())
        return then(AuthError::message(QStringLiteral("No session")), {});
    const Json body = ObjectWriter().put("refresh_token", m_tokens.refreshToken).done();
    authRequest(QStringLiteral("token?grant_type=refresh_token"), body, true, [this, then](const AuthAnswer &answer) {
        if (answer.error)
            return then(answer.error, {});
        // A reply without error but without tokens means the refresh token no longer works.
        if (!answer.tokens)
            return then(AuthError::message(QStringLiteral("Session expired")), {});
        storeTokens(*answer.tokens);
        then(std::nullopt, answer.tokens->userID);
    });
}

void AuthManager::refreshSession(std::function<void(std::optional<AuthError>, std::optional<UserProfile>)> then)
{
    refreshTokens([this, then](std::optional<AuthError> error, const QString &userId) {
        if (error)
            return then(error, std::nullopt);
        fetchProfile(userId, [this, then](std::optional<AuthError> error, std::optional<UserProfile> fetched) {
            if (error)
                return then(error, std::nullopt);
            // The server's row wins; when it has none, the cached copy is used. A fetch error is
            // passed on and does not fall back.
            std::optional<UserProfile> profile = fetched ? fetched : loadCachedProfile();
            if (!profile)
                return then(AuthError::message(QStringLiteral("No profile")), std::nullopt);
            storeCachedProfile(profile);
            then(std::nullopt, profile);
        });
    });
}

void AuthManager::renewAccessToken(std::function<void(std::optional<AuthError>)> then)
{
    // Drops the user id that a refresh returns; sendAuthorized needs only to know whether it
    // worked.
    refreshTokens([then](std::optional<AuthError> error, const QString &) { then(error); });
}

void AuthManager::sendAuthorized(
    std::function<BackendRequest()> build, QObject *context, std::function<void(const BackendReply &)> then)
{
    // Outside callers always start with renewed false, so each request gets at most one retry.
    sendAuthorized(std::move(build), context, std::move(then), false);
}

void AuthManager::sendAuthorized(
    std::function<BackendRequest()> build, QObject *context, std::function<void(const BackendReply &)> then, bool renewed)
{
    // The request is built again on each attempt so the retry carries the renewed token from
    // applyAuthHeaders.
    BackendRequest request = build();
    applyAuthHeaders(request);
    m_backend.send(request, context, [this, build, context, then, renewed](const BackendReply &reply) {
        // Only an answered 401 on the first attempt triggers renewal; everything else, including
        // the retry's own 401, goes straight to the caller.
        if (renewed || !reply.answered() || reply.status != 401)
            return then(reply);
        // An expired access token: renew it once and send once more.
        QPointer<QObject> guard(context);
        renewAccessToken([this, build, guard, then, reply](std::optional<AuthError> error) {
            // If the context was destroyed during renewal, nothing more happens and then is never
            // called.
            if (!guard)
                return;
            // When renewal fails, the caller gets the original 401 reply.
            if (error)
                return then(reply);
            sendAuthorized(build, guard, then, true);
        });
    });
}

void AuthManager::restoreSession(std::function<void()> done)
{
    // Tokens arrive asynchronously; they are put in place before any check so a later refresh can
    // use them.
    m_tokenStore.load(this, [this, done = std::move(done)](const StoredTokens &stored) {
        m_tokens = stored;
        const std::optional<UserProfile> cached = loadCachedProfile();
        // Without a refresh token or a cached profile there is nothing to restore, so no request
        // is made.
        if (stored.refreshToken.isEmpty() || !cached) {
            setState(State::needsAuth);
            return call(done);
        }
        refreshSession([this, cached, done](std::optional<AuthError> error, std::optional<UserProfile> profile) {
            if (!error) {
                // No error means refreshSession always delivered a profile.
                becomeAuthenticated(*profile);
            } else if (error->kind == AuthError::Kind::network || !m_backend.usable()) {
                // Work offline with the cached copy; the tokens stay for the next launch.
                becomeAuthenticated(*cached);
            } else {
                // Any other failure, such as a rejected refresh token, ends the stored session.
                signOut();
                setState(State::needsAuth);
            }
            call(done);
        });
    });
}

void AuthManager::signUp(const QString &firstName, const QString &lastName, const QString &email, const QString &company,
    const QString &password, std::function<void()> done)
{
    // Only the error is cleared here; an info message from earlier stays until it is replaced.
    setBusy(true);
    setErrorMessage(std::nullopt);
    const Json data = ObjectWriter().put("first_name", firstName).put("last_name", lastName).put("company", company).done();
    const Json body = ObjectWriter().put("email", email).put("password", password).putJson("data", data).done();
    // The id is unknown until the tokens arrive, so it starts empty and is filled from the answer.
    const UserProfile entered { {}, firstName, lastName, email, company };
    authRequest(QStringLiteral("signup"), body, true, [this, entered, done = std::move(done)](const AuthAnswer &answer) {
        if (answer.error)
            return fail(*answer.error, signUpFailedText, done);
        // No tokens and no error means the account needs e-mail confirmation before it can sign
        // in.
        if (!answer.tokens) {
            setInfoMessage(confirmEmailText);
            setBusy(false);
            return call(done);
        }
        storeTokens(*answer.tokens);
        UserProfile local = entered;
        local.id = answer.tokens->userID;
        // Save and fetch errors are both ignored: the user is signed in regardless, with the
        // server's row if it can be read and the entered data otherwise.
        saveProfile(local, [this, local, done](std::optional<AuthError>) {
            fetchProfile(local.id, [this, local, done](std::optional<AuthError>, std::optional<UserProfile> fetched) {
                const UserProfile profile = fetched.value_or(local);
                storeCachedProfile(profile);
                becomeAuthenticated(profile);
                // Authenticated is published before busy clears, so observers never see an idle
                // needsAuth state in between.
                setBusy(false);
                call(done);
            });
        });
    });
}

void AuthManager::signIn(const QString &email, const QString &password, std::function<void()> done)
{
    setBusy(true);
    setErrorMessage(std::nullopt);
    const Json body = ObjectWriter().put("email", email).put("password", password).done();
    authRequest(
        QStringLiteral("token?grant_type=password"), body, true, [this, done = std::move(done)](const AuthAnswer &answer) {
            if (answer.error)
                return fail(*answer.error, signInFailedText, done);
            // No tokens and no error is taken as a wrong e-mail or password.
            if (!answer.tokens) {
                setErrorMessage(wrongCredentialsText);
                setBusy(false);
                return call(done);
            }
            storeTokens(*answer.tokens);
            const QString userId = answer.tokens->userID;
            auto finish = [this, done](const UserProfile &profile) {
                storeCachedProfile(profile);
                becomeAuthenticated(profile);
                setBusy(false);
                call(done);
            };
            fetchProfile(
                userId, [this, userId, finish, done](std::optional<AuthError> error, std::optional<UserProfile> fetched) {
                    // A fetch error fails the sign-in even though the tokens are already stored.
                    if (error)
                        return fail(*error, signInFailedText, done);
                    if (fetched)
                        return finish(*fetched);
                    // No profiles row yet: create one with the id alone, then read it back.
                    const UserProfile empty { userId, {}, {}, {}, {} };
                    // The save's outcome is ignored; only the second read decides, and when it
                    // finds nothing the id-only profile is used.
                    saveProfile(empty, [this, empty, finish, done](std::optional<AuthError>) {
                        fetchProfile(empty.id,
                            [this, empty, finish, done](std::optional<AuthError> error, std::optional<UserProfile> again) {
                                if (error)
                                    return fail(*error, signInFailedText, done);
                                finish(again.value_or(empty));
                            });
                    });
                });
        });
}

void AuthManager::resetPassword(const QString &email, std::function<void()> done)
{
    // Both messages are cleared, so a previous reset notice does not linger over a new attempt.
    setBusy(true);
    setErrorMessage(std::nullopt);
    setInfoMessage(std::nullopt);
    const QString trimmed = texttools::trimBlanksAndTabs(email);
    // The only check is for an "@" in the trimmed text; "a@" passes, while "  " gives the
    // missing-e-mail message without a request.
    if (!trimmed.contains(QLatin1Char('@'))) {
        setErrorMessage(emailMissingText);
        setBusy(false);
        return call(done);
    }
    const Json body = ObjectWriter().put("email", trimmed).done();
    // Same words whatever the answer, so it never tells whether an account exists.
    authRequest(QStringLiteral("recover"), body, false, [this, done = std::move(done)](const AuthAnswer &) {
        setInfoMessage(resetSentText);
        setBusy(false);
        call(done);
    });
}
