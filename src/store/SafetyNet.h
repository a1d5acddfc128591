#pragma once

#include <QDateTime>

// When autosave and backups are due, decided at each tick of the autosave
// timer from a snapshot of the store; the store passes its own clock's time.

struct SafetyNetState
{
    bool bucketingStarted = false; // the first decision of the session was made
    bool folioDirty = false;
    bool hasCurrentFolio = false; // the session was saved to or opened from a file
    bool hasContent = false; // it has images or cart lines
    double autosaveMinutes = 2.0; // 0 or less: autosave off
    QDateTime lastAutosave; // last Folio save, opening or autosave
    QDateTime lastBackup; // invalid or the distant past: none yet
};

// Ten minutes between backups.
inline constexpr qint64 kBackupIntervalMs = 600 * 1000;

namespace safetynet {

// Autosave to the current Folio: bucketing started, unsaved changes, a file to
// save to, autosave on, and autosaveMinutes passed since lastAutosave.
bool autosaveDue(const SafetyNetState &state, const QDateTime &now);

// Backup: bucketing started, something to back up, and at least ten minutes
// since lastBackup (so the first one of a run is due at once).
bool backupDue(const SafetyNetState &state, const QDateTime &now);

} // namespace safetynet
