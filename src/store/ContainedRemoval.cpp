/*
 * Deletes a file only when its canonical path, symbolic links resolved, names an existing regular
 * file strictly inside one of the given folders' canonical paths.
 */
#include "ContainedRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool hasParentSegment(const QString &path)
{
    // Native separators are turned into slashes first, so a ".." written with backslashes is
    // caught too.
    const QStringList parts = QDir::fromNativeSeparators(path).split(u'/');
    return parts.contains(QStringLiteral(".."));
}

} // namespace

namespace containedremoval {

bool isFileWithin(const QString &path, const QStringList &folders)
{
    if (path.isEmpty() || hasParentSegment(path) || QDir::isRelativePath(path))
        return false;
    const QFileInfo info(path);
    // canonicalFilePath is empty when the file does not exist.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return false;
    for (const QString &folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty())
            continue;
        // The slash keeps a sibling such as "/data/cache2" from matching the root "/data/cache",
        // and the folder itself from counting as inside.
        if (canonical.startsWith(root + u'/'))
            return true;
    }
    return false;
}

bool removeFileWithin(const QString &path, const QStringList &folders)
{
    if (!isFileWithin(path, folders))
        return false;
    return QFile::remove(path);
}

} // namespace containedremoval
