#pragma once

#include "FolioData.h"
#include "FolioFile.h"
#include "WriteWatch.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class Preferences;

// Timestamped backup Folios in the backups folder.

namespace backups {

// "<customer> yyyy-MM-dd HH-mm-ss.qfo": the customer name trimmed of blanks
// and tabs and made safe by sanitizeFileName, leading dots dropped (a backup
// is never hidden) and cut at a character boundary to at most 200 bytes of
// UTF-8, so the whole name fits the file-name limit ("Untitled" when nothing
// is left), then the time in local time with Western digits whatever the locale.
QString backupFileName(const QString &customerName, const QDateTime &time);

// The number of backups kept: "ksv.backupKeep" when it holds an integer, else
// 5, clamped to 1 to 10.
int backupKeepCount(const Preferences &prefs);

// Keeps the newest `keep` (clamped to 1 to 10) regular files ending in ".qfo"
// directly in folder, by modification date, and deletes the other ones. Hidden
// files, folders, links and other names are never touched; failures are
// ignored.
void pruneBackups(const QString &folder, int keep);

// Writes a backup Folio of the session into folder, named by backupFileName
// for `now` (a backup of the same name is replaced; a link of that name is
// replaced too, never written through: the names can be foreseen, and a
// backup never lands outside its folder), then prunes to
// backupKeepCount. Does nothing and answers false when the session has neither
// images nor cart lines; false also when the write failed (logged by
// writeFolio). The caller sets its last-backup time on true.
bool writeBackup(const FolioData &data, const QString &folder, const QDateTime &now, const Preferences &prefs,
    const QStringList &assetFolders);
// The same with the keep count read beforehand (the preferences belong to
// the main thread; this one runs on any thread), watched as
// FolioArchive::write is and written by `write`.
bool writeBackup(const FolioData &data, const QString &folder, const QDateTime &now, int keep, const QStringList &assetFolders,
    const WriteWatch &watch = {}, const foliofile::Writer &write = foliofile::writeFolio);

} // namespace backups
