#pragma once

#include "AuthAnswer.h"
#include "AuthError.h"
#include "BackendClient.h"
#include "TokenStore.h"
#include "UserProfile.h"

#include <QObject>

#include <functional>
#include <optional>

class Preferences;

// Whether somebody is signed in, and the account operations of the sign-in
// gate and the Account tab. Main thread only; every operation sends its
// requests one after another and finishes in a continuation.
class AuthManager : public QObject
{
    Q_OBJECT
public:
    enum class State { loading, needsAuth, authenticated };

    static inline const QString profileKey = QStringLiteral("ksv.auth.profile");
    static inline const QString profileColumns = QStringLiteral("id,first_name,last_name,email,company");

    static inline const QString noInternetText = QStringLiteral("No internet connection. Please try again.");
    static inline const QString wrongCredentialsText = QStringLiteral("Incorrect email or password.");
    static inline const QString signInFailedText = QStringLiteral("Couldn't sign in. Please try again.");
    static inline const QString signUpFailedText = QStringLiteral("Couldn't create the account. Please try again.");
    static inline const QString emailMissingText = QStringLiteral("Enter your account email first.");
    static inline const QString confirmEmailText
        = QStringLiteral("Account created. Check your email to confirm it, then log in.");
    static inline const QString resetSentText
        = QStringLiteral("If that email has an account, a password-reset link is on its way.");

    AuthManager(BackendClient &backend, Preferences &preferences, TokenStore &tokenStore, QObject *parent = nullptr);

    State state() const { return m_state; }
    // The signed-in profile while the state is authenticated.
    const std::optional<UserProfile> &profile() const { return m_profile; }
    bool busy() const { return m_busy; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<QString> &infoMessage() const { return m_infoMessage; }
    // Signed in and a token answer has arrived during this run. A session
    // restored offline from the cached profile is not live: nothing may be
    // synced on it.
    bool hasLiveSession() const { return m_state == State::authenticated && m_live; }

    // Called each time a profile becomes signed in, after the state changed.
    void setOnAuthenticated(std::function<void(const UserProfile &)> callback) { m_onAuthenticated = std::move(callback); }

    // The launch step: ends needsAuth or authenticated, then calls done.
    void restoreSession(std::function<void()> done = {});
    void signUp(const QString &firstName, const QString &lastName, const QString &email, const QString &company,
        const QString &password, std::function<void()> done = {});
    void signIn(const QString &email, const QString &password, std::function<void()> done = {});
    void resetPassword(const QString &email, std::function<void()> done = {});
    // Forgets the stored session (tokens and cached profile); the state is the caller's.
    void signOut();
    // The Log out action's second half, and the gate's mode change.
    void setNeedsAuth();
    void clearMessages();

    // The profiles row of a user; none when there is none to read. Carries the
    // user's access token and is refused when none is stored.
    void fetchProfile(const QString &userId, std::function<void(std::optional<AuthError>, std::optional<UserProfile>)> then);
    void saveProfile(const UserProfile &profile, std::function<void(std::optional<AuthError>)> then);
    BackendRequest profileReadRequest(const QString &userId) const;
    BackendRequest profileSaveRequest(const UserProfile &profile) const;

    std::optional<UserProfile> loadCachedProfile() const;

    // Puts the signed-in user's access token on a table or storage request
    // (with apikey); refuses the request when no token is stored.
    void applyAuthHeaders(BackendRequest &request) const;
    // Trades the stored refresh token for a new token pair, as after a 401
    // answer; the profile is not read again.
    void renewAccessToken(std::function<void(std::optional<AuthError>)> then);
    // Sends the request that build makes with the user's token; a 401 answer
    // (an expired token) renews the token once and sends a fresh build once
    // more. then gets the last answer, unless context is gone by then.
    void sendAuthorized(std::function<BackendRequest()> build, QObject *context, std::function<void(const BackendReply &)> then);

signals:
    void stateChanged();
    void busyChanged();
    void messagesChanged();

private:
    void authRequest(const QString &endpoint, const Json &body, bool wantTokens, std::function<void(const AuthAnswer &)> then);
    void storeTokens(const Tokens &tokens);
    void refreshTokens(std::function<void(std::optional<AuthError>, const QString &userId)> then);
    void refreshSession(std::function<void(std::optional<AuthError>, std::optional<UserProfile>)> then);
    void storeCachedProfile(const std::optional<UserProfile> &profile);
    void becomeAuthenticated(const UserProfile &profile);
    void setState(State state, std::optional<UserProfile> profile = std::nullopt);
    void setBusy(bool busy);
    void setErrorMessage(std::optional<QString> text);
    void setInfoMessage(std::optional<QString> text);
    void fail(const AuthError &error, const QString &otherText, const std::function<void()> &done);
    void sendAuthorized(
        std::function<BackendRequest()> build, QObject *context, std::function<void(const BackendReply &)> then, bool renewed);

    BackendClient &m_backend;
    Preferences &m_preferences;
    TokenStore &m_tokenStore;
    StoredTokens m_tokens;
    bool m_live = false;

    State m_state = State::loading;
    std::optional<UserProfile> m_profile;
    bool m_busy = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_infoMessage;
    std::function<void(const UserProfile &)> m_onAuthenticated;
};
