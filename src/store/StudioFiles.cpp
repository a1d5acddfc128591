/*
 * Copies a chosen studio file into place, deletes one named studio file, and tells whether two
 * paths name the same file. The copy streams the source, opened through regularfile, into
 * atomicfile's writer. Deletion first checks the name with filenames and then the entry's own type
 * on disk. All three functions reach the file system through fsPath and share no state.
 */
#include "StudioFiles.h"

#include "RegularFile.h"

#include "model/FileNames.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

// Going through QFile::encodeName gives std::filesystem the same local byte encoding that Qt uses
// for file names, so a non-ASCII name resolves to the same entry here as in QFile.
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

namespace studiofiles {

Result<void> copyFileReplacing(const QString &source, const QString &target)
{
    // A folder is refused by its path before any open is tried.
    if (QFileInfo(source).isDir())
        return Failure { QStringLiteral("%1 is a folder").arg(source) };
    // The result holds a file descriptor; with AutoCloseHandle, QFile closes it once open
    // succeeds, so only a failed open leaves the descriptor to be closed here.
    const Result<int> opened = regularfile::openRegularFile(source);
    if (!opened)
        return Failure { opened.error() };
    QFile in;
    if (!in.open(*opened, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(*opened);
        return Failure { in.errorString() };
    }
    // Streamed in blocks: songs and room photos can be large.
    return atomicfile::writeFileAtomically(
        target,
        [&](QIODevice &out) -> Result<void> {
            // Blocks of 1 << 20 bytes (1 MiB). An empty block together with an error ends the
            // loop, and the error check after the loop then returns a failure instead of a
            // truncated copy.
            while (!in.atEnd()) {
                const QByteArray buffer = in.read(1 << 20);
                if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
                    break;
                // A short write to the temporary fails at once with the output's own error text.
                if (out.write(buffer) != buffer.size())
                    return Failure { out.errorString() };
            }
            if (in.error() != QFileDevice::NoError)
                return Failure { in.errorString() };
            return {};
        },
        QStringLiteral("copy"), AtomicFile::Links::replace);
}

bool removeStudioFile(const QString &folder, const QString &name)
{
    const std::optional<QString> path = filenames::filePathInFolder(folder, name);
    // A name that filePathInFolder rejects (not one plain file name) gives no path, and nothing is
    // deleted.
    if (!path)
        return false;
    std::error_code code;
    const std::filesystem::path entry = fsPath(*path);
    // symlink_status reads the entry itself and not the target of a link, so a link is typed
    // symlink and remove deletes only the link; a folder or any other type returns false
    // untouched.
    const auto type = std::filesystem::symlink_status(entry, code).type();
    if (code || (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::symlink))
        return false;
    return std::filesystem::remove(entry, code) && !code;
}

bool isSameFile(const QString &a, const QString &b)
{
    std::error_code code;
    // equivalent reports an error when neither path exists, so a missing file gives false and not
    // a throw.
    return std::filesystem::equivalent(fsPath(a), fsPath(b), code) && !code;
}

} // namespace studiofiles
