#include "AtomicFile.h"

#include "model/SystemLog.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

const QString kPrefix = QStringLiteral(".kestova-");
const QString kSuffix = QStringLiteral(".part");

QString randomPart()
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

// Links followed before a save gives up, as many as the kernel follows.
constexpr int kMaxLinks = 40;

std::atomic<int> folderOpenFailure { 0 };
std::atomic<int> syncCount { 0 };
thread_local int threadSyncCount = 0;

thread_local std::function<void()> beforeFileFlush;

int countedSync(int fd)
{
    ++syncCount;
    ++threadSyncCount;
    return ::fsync(fd);
}

// Flushes a temporary file's content to disk.
int syncFile(int fd)
{
    if (beforeFileFlush)
        beforeFileFlush();
    return countedSync(fd);
}

// Flushes a folder's entries, so a rename in it is on disk. Some file
// systems cannot flush a folder at all; that is not a failure of the save.
Result<void> syncFolder(const QByteArray &folder)
{
    const int simulated = folderOpenFailure.load();
    const int fd = simulated ? -1 : ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failure { systemError(simulated ? simulated : errno) };
    const bool synced = countedSync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    if (!synced)
        return Failure { systemError(error) };
    return {};
}

// The folder part of a path, as the kernel reads it: "a/b/../c" is in
// "a/b/..", whatever b links to.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.first(slash);
}

// The file a save to path replaces: path itself, or where the chain of links
// at it ends, also when nothing is there yet. A relative link counts from its
// own folder. Fails for a chain longer than kMaxLinks.
Result<QByteArray> followLinks(QByteArray path)
{
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info = {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        if (links == kMaxLinks)
            break;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size()) {
            return Failure { systemError(length < 0 ? errno : ENAMETOOLONG) };
        }
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return Failure { systemError(ELOOP) };
}

} // namespace

// An unbuffered, write-only device over the temporary file's descriptor.
// Nothing sits in a buffer that a later flush could lose, and the first
// failure stays, so a writer that ignores return values (a PDF or picture
// encoder) still cannot produce a cut file that counts as saved.
class AtomicFile::Device : public QIODevice
{
public:
    explicit Device(int fd)
        : m_fd(fd)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~Device() override { closeDescriptor(); }

    int handle() const { return m_fd; }
    const std::optional<QString> &failure() const { return m_failure; }
    void fail(const QString &why)
    {
        if (!m_failure)
            m_failure = why;
        setErrorString(*m_failure);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override
    {
        struct stat info = {};
        return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
    }
    bool seek(qint64 pos) override
    {
        if (m_fd < 0 || ::lseek(m_fd, off_t(pos), SEEK_SET) < 0) {
            fail(systemError(m_fd < 0 ? EBADF : errno));
            return false;
        }
        return QIODevice::seek(pos);
    }
    void close() override
    {
        QIODevice::close();
        closeDescriptor();
    }

    // Flushes to disk when asked and closes; false with the failure kept.
    bool finish(AtomicFile::Flush flush)
    {
        if (m_fd >= 0 && flush == AtomicFile::Flush::toDisk && syncFile(m_fd) != 0)
            fail(systemError(errno));
        close();
        return !m_failure;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_failure)
            return -1;
        if (m_fd < 0) {
            fail(systemError(EBADF));
            return -1;
        }
        qint64 written = 0;
        while (written < length) {
            const ssize_t n = ::write(m_fd, data + written, size_t(length - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail(systemError(errno));
                return -1;
            }
            written += n;
        }
        return written;
    }

private:
    void closeDescriptor()
    {
        if (m_fd < 0)
            return;
        // A late write error can surface only here.
        if (::close(m_fd) != 0 && errno != EINTR)
            fail(systemError(errno));
        m_fd = -1;
    }

    int m_fd;
    std::optional<QString> m_failure;
};

AtomicFile::AtomicFile(const QString &path, const QString &kind, Permissions permissions, Links links, Flush flush)
    : m_path(path)
    , m_kind(kind)
    , m_permissions(permissions)
    , m_links(links)
    , m_flush(flush)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

QString AtomicFile::temporaryPrefix(const QString &kind)
{
    return kPrefix + kind + QLatin1Char('-');
}

QString AtomicFile::temporaryNamePattern()
{
    return QRegularExpression::escape(kPrefix) + QStringLiteral("[A-Za-z0-9]+-[0-9a-f]{16}")
        + QRegularExpression::escape(kSuffix);
}

void AtomicFile::failFolderOpensForTests(int error)
{
    folderOpenFailure.store(error);
}

int AtomicFile::syncsForTests()
{
    return syncCount.load();
}

int AtomicFile::syncsOnThisThreadForTests()
{
    return threadSyncCount;
}

void AtomicFile::beforeFileFlushesOnThisThreadForTests(std::function<void()> hold)
{
    beforeFileFlush = std::move(hold);
}

Result<void> AtomicFile::open()
{
    const QFileInfo given(m_path);
    if (m_path.isEmpty() || given.fileName().isEmpty())
        return Failure { QStringLiteral("No file name in \u201C%1\u201D").arg(m_path) };
    m_target = QFile::encodeName(given.absoluteFilePath());
    if (m_links == Links::writeThrough) {
        const Result<QByteArray> target = followLinks(m_target);
        if (!target)
            return Failure { target.error() };
        m_target = *target;
    }
    struct stat existing = {};
    const bool exists = ::stat(m_target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Failure { QStringLiteral("\u201C%1\u201D is a folder").arg(m_path) };
    const QString folder = QFile::decodeName(folderOf(m_target));
    const mode_t createMode = m_permissions == Permissions::ownerOnly ? 0600 : 0666;
    int fd = -1;
    // A short hidden name: a long target name cannot push it past the limit.
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        m_temporary = folder + QLatin1Char('/') + temporaryPrefix(m_kind) + randomPart() + kSuffix;
        fd = ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const QString error = systemError(errno);
        m_temporary.clear();
        return Failure { error };
    }
    if (m_permissions == Permissions::keepOrDefault && exists && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    m_device = std::make_unique<Device>(fd);
    m_written = false;
    m_committed = false;
    return {};
}

QIODevice &AtomicFile::device()
{
    return *m_device;
}

int AtomicFile::handle() const
{
    return m_device ? m_device->handle() : -1;
}

QString AtomicFile::temporaryPath() const
{
    return m_temporary;
}

Result<void> AtomicFile::finishWriting()
{
    if (!m_device)
        return Failure { QStringLiteral("Nothing to save") };
    if (!m_device->finish(Flush::none)) {
        const QString error = *m_device->failure();
        discard();
        return Failure { error };
    }
    // The device goes with the thread that made it; commit() flushes the
    // file by name.
    m_device.reset();
    m_written = true;
    return {};
}

Result<void> AtomicFile::commit()
{
    if (!m_device && !m_written)
        return Failure { QStringLiteral("Nothing to save") };
    const QByteArray temporary = QFile::encodeName(m_temporary);
    std::optional<QString> error;
    if (m_device && m_device->handle() >= 0) {
        if (!m_device->finish(m_flush))
            error = m_device->failure();
    } else if (m_device && m_device->failure()) {
        error = m_device->failure();
    } else {
        // Written by name, or closed by finishWriting(): another descriptor
        // wrote it, ours flushes it.
        if (m_flush == Flush::toDisk) {
            const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || syncFile(fd) != 0)
                error = systemError(errno);
            if (fd >= 0)
                ::close(fd);
        }
        struct stat existing = {};
        if (!error && m_permissions == Permissions::keepOrDefault && ::stat(m_target.constData(), &existing) == 0
            && S_ISREG(existing.st_mode))
            ::chmod(temporary.constData(), existing.st_mode & 07777);
    }
    if (!error && ::rename(temporary.constData(), m_target.constData()) != 0)
        error = systemError(errno);
    if (error) {
        discard();
        return Failure { *error };
    }
    m_committed = true;
    m_device.reset();
    if (m_flush == Flush::none)
        return {};
    // The file is replaced: a failure now could only tell the caller the
    // save did not happen, which is untrue.
    if (const Result<void> flushed = syncFolder(folderOf(m_target)); !flushed)
        systemlog::logSystem(QStringLiteral("saved %1, but its folder could not be flushed: %2").arg(m_path, flushed.error()));
    return {};
}

void AtomicFile::discard()
{
    if (m_committed || m_temporary.isEmpty())
        return;
    m_device.reset();
    m_written = false;
    ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
}

namespace atomicfile {

Result<void> writeFileAtomically(const QString &path, const QByteArray &bytes, AtomicFile::Permissions permissions)
{
    AtomicFile file(path, QStringLiteral("save"), permissions);
    if (const Result<void> opened = file.open(); !opened)
        return opened;
    file.device().write(bytes);
    return file.commit();
}

Result<void> writeFileAtomically(const QString &path, const std::function<Result<void>(QIODevice &)> &write, const QString &kind,
    AtomicFile::Links links, AtomicFile::Flush flush)
{
    AtomicFile file(path, kind, AtomicFile::Permissions::keepOrDefault, links, flush);
    if (const Result<void> opened = file.open(); !opened)
        return opened;
    if (const Result<void> written = write(file.device()); !written)
        return written; // the destructor removes the temporary file
    return file.commit();
}

Result<void> writeFileAtomicallyByName(
    const QString &path, const std::function<Result<void>(const QString &)> &write, const QString &kind)
{
    AtomicFile file(path, kind);
    if (const Result<void> opened = file.open(); !opened)
        return opened;
    file.device().close();
    if (const Result<void> written = write(file.temporaryPath()); !written)
        return written;
    return file.commit();
}

Result<void> writeImageAtomically(
    const QString &path, const QImage &image, const char *format, AtomicFile::Flush flush, int quality)
{
    return writeFileAtomically(
        path,
        [&](QIODevice &device) -> Result<void> {
            QImageWriter writer(&device, format);
            writer.setQuality(quality);
            if (!writer.write(image))
                return Failure { writer.errorString() };
            return {};
        },
        QStringLiteral("save"), AtomicFile::Links::writeThrough, flush);
}

} // namespace atomicfile
