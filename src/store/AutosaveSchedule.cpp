/*
 * Tells the store when an autosave or a backup is due. It compares the clock with the times of the
 * last save and the last backup, which the note methods set.
 */
#include "AutosaveSchedule.h"

#include <utility>

AutosaveSchedule::AutosaveSchedule(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_lastAutosave(m_clock())
{
}

QDateTime AutosaveSchedule::now() const
{
    return m_clock();
}

bool AutosaveSchedule::autosaveDue(const SafetyNetState &state) const
{
    // Written as !(x > 0) so that NaN also turns autosave off.
    if (!state.bucketingStarted || !state.folioDirty || !state.hasCurrentFolio || !(state.autosaveMinutes > 0))
        return false;
    return double(m_lastAutosave.msecsTo(now())) >= state.autosaveMinutes * 60.0 * 1000.0;
}

bool AutosaveSchedule::backupDue(const SafetyNetState &state) const
{
    if (!state.bucketingStarted || !state.hasContent)
        return false;
    return !m_lastBackup || m_lastBackup->msecsTo(now()) >= kBackupIntervalMs;
}

void AutosaveSchedule::noteFolioSaved()
{
    m_lastAutosave = now();
}

void AutosaveSchedule::noteBackupWritten()
{
    m_lastBackup = now();
}
