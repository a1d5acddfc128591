#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

// What a killed run of ours left behind is swept by one rule: it goes only
// once nothing has touched it for this long. A writer at work (another copy
// of the program, another computer writing into a shared folder) keeps
// touching its own, and a sweep must never take that from under it.
inline constexpr qint64 kLeftoverQuietSeconds = 3600;

// Removes each entry of folder whose whole name matches pattern, of the given
// kind, and that nothing has changed for the quiet time before now. A folder
// is removed with everything in it; links are never followed. How many
// entries went.
enum class LeftoverKind { file, folder };
namespace temporaryleftovers {

int removeTemporaryLeftovers(const QString &folder, const QRegularExpression &pattern, LeftoverKind kind, const QDateTime &now);

// Removes the temporary files our writers leave in a folder they write into
// when killed: the atomic writer's of every kind (see AtomicFile), the same
// with the ".XXXXXX" libzip added to one while it wrote an archive there, and
// the ".qfo-<UUID>.tmp" archives of earlier versions; only those quiet before
// now, as above. Every writer of ours calls it on a folder before it writes
// there. How many went.
int removeAtomicLeftovers(const QString &folder, const QDateTime &now = QDateTime::currentDateTime());

} // namespace temporaryleftovers
