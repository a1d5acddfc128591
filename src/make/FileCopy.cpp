#include "FileCopy.h"

#include "platform/AtomicFile.h"
#include "store/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes its descriptor when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// copy_file_range until the end of the source. False with errno set when it
// fails; *unsupported is set when nothing was copied and the file systems
// cannot do it, so the caller can stream the bytes instead.
bool copyInKernel(int in, int out, qint64 size, bool *unsupported)
{
    *unsupported = false;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *unsupported = done == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP);
            return false;
        }
        if (n == 0)
            break; // the source got shorter; what was there is copied
        done += n;
    }
    return true;
}

bool copyThroughBuffer(int in, int out)
{
    if (::lseek(in, 0, SEEK_SET) < 0 || ::lseek(out, 0, SEEK_SET) < 0 || ::ftruncate(out, 0) != 0)
        return false;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = ::write(out, buffer.data() + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            written += w;
        }
    }
}

} // namespace

namespace filecopy {

Result<void> copyRegularFile(const QString &source, const QString &target, const QString &temporaryKind)
{
    // Opened without blocking: a FIFO in the source folder must not hold the copy.
    const Result<int> opened = regularfile::openRegularFile(source);
    if (!opened)
        return Failure { opened.error() };
    FileDescriptor in(*opened);
    struct stat info = {};
    if (::fstat(in.get(), &info) != 0)
        return Failure { systemError(errno) };
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    // Into a new file beside the target, renamed over it once complete: the
    // target's name never holds a part of a copy, and an earlier copy there
    // stays until a whole new one replaces it (a link there is replaced, never
    // written through).
    AtomicFile out(target, temporaryKind, AtomicFile::Permissions::keepOrDefault, AtomicFile::Links::replace);
    if (const Result<void> created = out.open(); !created)
        return created;
    ::fchmod(out.handle(), info.st_mode & 0777);

    bool copied = ::ioctl(out.handle(), FICLONE, in.get()) == 0;
    if (!copied) {
        bool unsupported = false;
        copied = copyInKernel(in.get(), out.handle(), info.st_size, &unsupported);
        if (!copied && unsupported)
            copied = copyThroughBuffer(in.get(), out.handle());
    }
    if (!copied)
        return Failure { systemError(errno) }; // out's destructor removes the temporary file
    return out.commit();
}

} // namespace filecopy
