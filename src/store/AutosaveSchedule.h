#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

// What the safety nets need to know of the session at a tick.
struct SafetyNetState
{
    bool bucketingStarted = false; // the first decision of the session was made
    bool folioDirty = false;
    bool hasCurrentFolio = false;  // the session was saved to or opened from a file
    bool hasContent = false;       // it has images or cart lines
    double autosaveMinutes = 2.0;  // 0 or less: autosave off
};

// When autosave and backups are due. Keeps the time of the last Folio save
// and of the last backup; the clock is passed in so tests can move time.
class AutosaveSchedule
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 kBackupIntervalMs = 600 * 1000;

    // Without a clock the system clock is used. The last save counts from now;
    // there has been no backup yet.
    explicit AutosaveSchedule(Clock clock = {});

    QDateTime now() const;

    // Autosave to the current Folio: bucketing started, unsaved changes, a
    // file to save to, autosave on, and autosaveMinutes passed since the last save.
    bool autosaveDue(const SafetyNetState &state) const;
    // Backup: bucketing started, something to back up, and no backup in the
    // last ten minutes (the first one is due at once).
    bool backupDue(const SafetyNetState &state) const;

    // A Folio was saved or opened, an autosave succeeded, or the first decision
    // of a session was made.
    void noteFolioSaved();
    void noteBackupWritten();

    QDateTime lastAutosave() const { return m_lastAutosave; }
    std::optional<QDateTime> lastBackup() const { return m_lastBackup; }

private:
    Clock m_clock;
    QDateTime m_lastAutosave;
    std::optional<QDateTime> m_lastBackup;
};
