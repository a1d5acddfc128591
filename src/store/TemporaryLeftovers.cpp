#include "TemporaryLeftovers.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

int removeTemporaryLeftovers(const QString &folder, const QRegularExpression &pattern, LeftoverKind kind,
                             const QDateTime &quietSince)
{
    const QDir::Filters filters = (kind == LeftoverKind::file ? QDir::Files : QDir::Dirs) | QDir::Hidden
        | QDir::NoSymLinks | QDir::NoDotAndDotDot;
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(filters);
    for (const QFileInfo &entry : entries) {
        if (!pattern.match(entry.fileName()).hasMatch() || entry.lastModified() >= quietSince)
            continue;
        const bool gone = kind == LeftoverKind::file ? QFile::remove(entry.filePath())
                                                     : QDir(entry.filePath()).removeRecursively();
        if (gone)
            ++removed;
    }
    return removed;
}

int removeAtomicLeftovers(const QString &folder, const QString &kind, const QDateTime &quietSince)
{
    const QRegularExpression name(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(AtomicFile::temporaryPrefix(kind)) + QStringLiteral("[0-9a-f]{16}\\.part")));
    return removeTemporaryLeftovers(folder, name, LeftoverKind::file, quietSince);
}
