/*
 * Sweeps what killed writers left behind: one scan of a folder removes each entry whose whole name
 * matches a pattern and that has been unmodified for kLeftoverQuietSeconds. removeAtomicLeftovers
 * supplies the pattern of the atomic writer's temporaries.
 */
#include "TemporaryLeftovers.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

namespace temporaryleftovers {

int removeTemporaryLeftovers(const QString &folder, const QRegularExpression &pattern, LeftoverKind kind, const QDateTime &now)
{
    // NoSymLinks keeps links out of the listing, so a link is neither removed nor followed. Hidden
    // lets dot-named temporaries such as ".qfo-…" appear.
    const QDir::Filters filters
        = (kind == LeftoverKind::file ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot;
    // With now at 12:00, quietSince is 11:00. A match last modified at 11:30 is kept, and one from
    // 10:59 goes.
    const QDateTime quietSince = now.addSecs(-kLeftoverQuietSeconds);
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(filters);
    for (const QFileInfo &entry : entries) {
        if (!pattern.match(entry.fileName()).hasMatch() || entry.lastModified() >= quietSince)
            continue;
        const bool gone
            = kind == LeftoverKind::file ? QFile::remove(entry.filePath()) : QDir(entry.filePath()).removeRecursively();
        if (gone)
            ++removed;
    }
    return removed;
}

int removeAtomicLeftovers(const QString &folder, const QDateTime &now)
{
    // Static, so it is compiled once. Anchored, so the whole file name must match, with an
    // optional six-character suffix.
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:") + AtomicFile::temporaryNamePattern()
            + QStringLiteral("|\\.qfo-[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.tmp)"
                             "(?:\\.[A-Za-z0-9]{6})?")));
    return removeTemporaryLeftovers(folder, name, LeftoverKind::file, now);
}

} // namespace temporaryleftovers
