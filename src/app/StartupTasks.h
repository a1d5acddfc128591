#pragma once

#include <QObject>
#include <QString>

class AuthManager;
class Preferences;
class StudioSync;
class UpdateChecker;
struct UserProfile;

// The main window's two start-up tasks. The first restores the stored account
// session, after making every sign-in point the studio sync at the account's
// row and start a sync. The second runs at start and again whenever somebody
// signs in or out: while signed in it waits for the release check, then asks
// for the welcome guide on a computer where it was never finished; every run
// ends by asking for the standby screen to be put up or taken down. A run
// still waiting when the signed-in state changes again is dropped.
class StartupTasks : public QObject
{
    Q_OBJECT
public:
    static inline const QString onboardedKey = QStringLiteral("ksv.onboarded");

    StartupTasks(
        AuthManager &auth, UpdateChecker &updater, StudioSync &sync, Preferences &preferences, QObject *parent = nullptr);

    // Once, when the window is first shown.
    void start();
    bool started() const { return m_started; }

    bool signedIn() const;
    // The welcome guide has been finished once on this computer.
    bool onboarded() const;
    // The welcome guide's close: remembers that it was finished.
    void finishOnboarding();

signals:
    void welcomeGuideWanted();
    void standbyUpdateWanted();

private:
    void handleAuthenticated(const UserProfile &profile);
    void authStateChanged();
    void runAuthStateTask();
    void finishAuthStateTask(quint64 run);

    AuthManager &m_auth;
    UpdateChecker &m_updater;
    StudioSync &m_sync;
    Preferences &m_preferences;
    bool m_started = false;
    bool m_lastSignedIn = false;
    quint64 m_run = 0;
};
