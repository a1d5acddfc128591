/*
 * Opens a path read-only so that a FIFO or device cannot block, and refuses anything but a regular
 * file.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

QString notRegularFileText()
{
    return QStringLiteral("Not a regular file");
}

Result<int> openRegularFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure { QString::fromLocal8Bit(std::strerror(errno)) };
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        // errno is read before close, which could change it.
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return Failure { error };
    }
    // Every refusal closes the descriptor, so the caller owns fd only on success.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failure { notRegularFileText() };
    }
    // A regular file never blocks anyway; plain reads from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace regularfile
