#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

// Sets when the file, folder or link at path was last changed (the link
// itself, not what it points to). False when that failed.
inline bool setLastModified(const QString &path, const QDateTime &when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    const timespec times[2]
        = { { time_t(ms / 1000), long(ms % 1000) * 1000000 }, { time_t(ms / 1000), long(ms % 1000) * 1000000 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
