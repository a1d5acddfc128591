#pragma once

#include <QString>
#include <QStringList>

namespace containedremoval {

// Deletes the file at `path` only when it lies inside one of `folders`.
// Paths come from saved sessions and Folio files, so they are outside input:
// a path with a ".." segment, a relative path, or one whose canonical form
// (symbolic links resolved) is not strictly inside a folder's canonical form
// is left alone. Returns true when a file was deleted.
bool removeFileWithin(const QString &path, const QStringList &folders);

// The test behind removeFileWithin, without deleting anything.
bool isFileWithin(const QString &path, const QStringList &folders);

} // namespace containedremoval
