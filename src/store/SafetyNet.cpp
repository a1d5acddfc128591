/*
 * Stateless checks of a store snapshot against the given time; the caller records the last save
 * and backup.
 */
#include "SafetyNet.h"

namespace safetynet {

bool autosaveDue(const SafetyNetState &state, const QDateTime &now)
{
    if (!state.bucketingStarted || !state.folioDirty || !state.hasCurrentFolio || !(state.autosaveMinutes > 0))
        return false;
    // An invalid lastAutosave gives a gap of 0, which is never due while autosaveMinutes is
    // positive.
    return double(state.lastAutosave.msecsTo(now)) >= state.autosaveMinutes * 60.0 * 1000.0;
}

bool backupDue(const SafetyNetState &state, const QDateTime &now)
{
    if (!state.bucketingStarted || !state.hasContent)
        return false;
    return !state.lastBackup.isValid() || state.lastBackup.msecsTo(now) >= kBackupIntervalMs;
}

} // namespace safetynet
