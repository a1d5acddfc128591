#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

// Saves a grabbed widget as "<KSV_GRAB_DIR>/<name>.png" when that variable is
// set, for looking at the drawn result by eye.
inline void keepGrab(const QPixmap &pixmap, const QString &name)
{
    const QString dir = qEnvironmentVariable("KSV_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    pixmap.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
