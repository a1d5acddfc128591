/*
 * Moves an unreadable file aside under a time-stamped name in its own folder and logs the outcome.
 */
#include "SetAside.h"

#include "model/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace setaside {

Result<QString> setAsideUnreadable(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Failure { QStringLiteral("no file at ") + path };
    // The C locale keeps the stamp's digits the same whatever the user's locale.
    const QString stamp = QLocale::c().toString(now, QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = info.completeBaseName() + QStringLiteral("-unreadable-") + stamp;
    // completeBaseName keeps everything before the last dot, so "a.b.json" keeps base "a.b" and
    // suffix "json"; no suffix means no trailing dot.
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QDir dir = info.absoluteDir();
    QString target = dir.filePath(base + suffix);
    // Tries -2, -3 and so on until the name is free, so an earlier copy is never overwritten.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = dir.filePath(base + u'-' + QString::number(n) + suffix);

    QFile file(path);
    if (!file.rename(target)) {
        systemlog::logFailure(QStringLiteral("setting aside unreadable ") + info.fileName(), file.errorString());
        return Failure { file.errorString() };
    }
    systemlog::logSystem(
        QStringLiteral("unreadable ") + info.fileName() + QStringLiteral(" moved aside to ") + QFileInfo(target).fileName());
    return target;
}

} // namespace setaside
