#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QIODevice;

// The one way the program replaces a file. The new content goes into a
// temporary file in the target's folder; every write is checked, the file is
// flushed to disk (fsync), renamed over the target in one step, and the
// folder is flushed so the new name survives a power cut. On any failure the
// temporary file is removed and the target keeps its old bytes.
//
// Temporary names are hidden and recognisable (".kestova-<kind>-<random>.part"),
// so a caller that owns a folder can remove what a killed run left there with
// removeAtomicTemporaries().
class AtomicFile
{
public:
    enum class Permissions {
        // The target's permissions when it exists, otherwise the usual ones
        // (read and write for the owner, read for others, as the umask allows).
        keepOrDefault,
        // Only the owner may read or write, from the first byte on.
        ownerOnly,
    };

    // kind names the writer in the temporary name; letters and digits only.
    explicit AtomicFile(
        const QString &path, const QString &kind = QStringLiteral("save"), Permissions permissions = Permissions::keepOrDefault);
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file. The error description on failure.
    std::optional<QString> open();

    // The open temporary file: an unbuffered write-only device whose every
    // write goes straight to the system. The first failed write is kept and
    // makes commit() fail, however the caller treated the return value.
    QIODevice &device();
    // The temporary file's descriptor, for writers that work on descriptors.
    int handle() const;
    // The temporary file's path, for libraries that write a named file.
    QString temporaryPath() const;

    // Flushes, renames over the target and flushes the folder. On failure
    // the temporary file is gone and the target is as it was.
    std::optional<QString> commit();
    // Gives up: removes the temporary file.
    void discard();

    // The prefix of every temporary name of the given kind.
    static QString temporaryPrefix(const QString &kind);

private:
    class Device;

    QString m_path;
    QString m_kind;
    Permissions m_permissions;
    QString m_temporary;
    std::unique_ptr<Device> m_device;
    bool m_committed = false;
};

// Replaces path by bytes. The error description on failure.
std::optional<QString> writeFileAtomically(
    const QString &path, const QByteArray &bytes, AtomicFile::Permissions permissions = AtomicFile::Permissions::keepOrDefault);

// Replaces path by what write puts into the device, streamed (a PDF, a large
// download). write returns its own error description, or none when it
// finished; a failed write to the device fails the save either way.
std::optional<QString> writeFileAtomically(const QString &path, const std::function<std::optional<QString>(QIODevice &)> &write,
    const QString &kind = QStringLiteral("save"));

// Replaces path by the file that write creates at the temporary path it is
// given (an empty file exists there already), for libraries that write a
// named file themselves (zip archives, movies). write returns its error
// description, or none when the file there is complete.
std::optional<QString> writeFileAtomicallyByName(const QString &path,
    const std::function<std::optional<QString>(const QString &)> &write, const QString &kind = QStringLiteral("save"));

// Replaces path by the picture encoded in format ("PNG", "JPEG").
std::optional<QString> writeImageAtomically(const QString &path, const QImage &image, const char *format);

// Removes the temporary files of the given kind that a killed run left in
// folder (only regular files whose whole name fits our pattern). Call it only
// when no writer of that kind can be running in that folder. How many went.
int removeAtomicTemporaries(const QString &folder, const QString &kind);

// True when name is one of our temporary names of that kind.
bool isAtomicTemporaryName(const QString &name, const QString &kind);
