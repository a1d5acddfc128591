#include "FolioFile.h"

#include "JsonKit.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

namespace {

QString lastPathComponent(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/'));
}

// Copies beside the target, then renames over it in one step.
bool copyReplacing(const QString &source, const QString &targetFolder, const QString &name)
{
    const QString target = targetFolder + QLatin1Char('/') + name;
    if (QFileInfo(target).isDir())
        return false;
    const QString part = targetFolder + QStringLiteral("/.") + name + QLatin1Char('.') + uuidText(QUuid::createUuid())
                         + QStringLiteral(".part");
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        return false;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

QString relocateAsset(const QString &storedPath, const QString &sourceFolder, const QString &targetFolder)
{
    if (storedPath.isEmpty())
        return storedPath;
    const QString name = lastPathComponent(storedPath);
    if (!isPlainFileName(name))
        return QString();
    const QFileInfo source(sourceFolder + QLatin1Char('/') + name);
    if (source.isFile() && !source.isSymLink())
        copyReplacing(source.filePath(), targetFolder, name); // a failed copy keeps what was there
    return targetFolder + QLatin1Char('/') + name;
}
