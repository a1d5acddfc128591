/*
 * Runs the start-up work tied to the account. start wires the sign-in hooks once, runs the
 * signed-in task for the current state, then restores the session. Each change in signed-in state
 * reruns the task; when signed in, the task first waits for a silent update check. Only the newest
 * run finishes, and it always asks for a standby update. It also asks for the welcome guide while
 * signed in and not yet onboarded.
 */
#include "StartupTasks.h"

#include "cloud/AuthManager.h"
#include "cloud/StudioSync.h"
#include "cloud/UpdateChecker.h"
#include "platform/Preferences.h"

#include <QPointer>

StartupTasks::StartupTasks(AuthManager &auth, UpdateChecker &updater, StudioSync &sync, Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_updater(updater)
    , m_sync(sync)
    , m_preferences(preferences)
{
}

void StartupTasks::start()
{
    // Calling start again does nothing, so the hooks and the first run happen once.
    if (m_started)
        return;
    m_started = true;

    // The account session.
    m_auth.setOnAuthenticated([guard = QPointer<StartupTasks>(this)](const UserProfile &profile) {
        if (guard)
            guard->handleAuthenticated(profile);
    });
    connect(&m_auth, &AuthManager::stateChanged, this, &StartupTasks::authStateChanged);

    // The signed-in task's first run, then the restore that may change it.
    m_lastSignedIn = signedIn();
    runAuthStateTask();
    m_auth.restoreSession();
}

bool StartupTasks::signedIn() const
{
    return m_auth.state() == AuthManager::State::authenticated;
}

bool StartupTasks::onboarded() const
{
    return m_preferences.boolValue(onboardedKey, false);
}

void StartupTasks::finishOnboarding()
{
    m_preferences.setValue(onboardedKey, true);
}

void StartupTasks::handleAuthenticated(const UserProfile &profile)
{
    // The studio data's backend row becomes the signed-in account's.
    m_sync.setRowID(profile.id);
    m_sync.sync();
}

void StartupTasks::authStateChanged()
{
    const bool now = signedIn();
    if (now == m_lastSignedIn)
        return;
    m_lastSignedIn = now;
    runAuthStateTask();
}

void StartupTasks::runAuthStateTask()
{
    // Numbers each run. If run 1's update check answers after a sign-out has started run 2, run
    // 1's result is dropped in finishAuthStateTask.
    const quint64 run = ++m_run;
    if (!signedIn()) {
        finishAuthStateTask(run);
        return;
    }
    // Silent: whatever the check finds shows only as the update card.
    m_updater.check([guard = QPointer<StartupTasks>(this), run](UpdateChecker::Outcome) {
        if (guard)
            guard->finishAuthStateTask(run);
    });
}

void StartupTasks::finishAuthStateTask(quint64 run)
{
    if (run != m_run)
        return;
    if (signedIn() && !onboarded())
        emit welcomeGuideWanted();
    emit standbyUpdateWanted();
}
