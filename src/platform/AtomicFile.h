#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QImage;
class QIODevice;

// The one way the program replaces a file. The new content goes into a
// temporary file in the target's folder; every write is checked, the file is
// flushed to disk (fsync), renamed over the target in one step, and the
// folder is flushed so the new name survives a power cut. On any failure the
// temporary file is removed and the target keeps its old bytes. Once the
// rename has happened the save counts as done: a folder that cannot be
// flushed then (one that may be written but not read) is only logged.
//
// A symbolic link at the path is written through by default: the file it
// leads to is replaced and the link stays (a "library.json" kept as a link
// into a synced folder goes on updating there).
//
// Temporary names are hidden and recognisable (".kestova-<kind>-<random>.part",
// see temporaryNamePattern()), so what a killed run left can be swept.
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
    enum class Links {
        // A link at the path is followed, through up to 40 links, dangling or
        // not, relative ones from the link's own folder; the temporary file
        // goes beside the file found and replaces it. A loop fails the save.
        writeThrough,
        // A link at the path is itself replaced by the new file, so nothing
        // is ever written outside the path's folder (copies into a folder
        // others can put links in).
        replace,
    };
    enum class Flush {
        // The file and then its folder are flushed to disk before the save
        // counts as done: what replaces another file, or what cannot be made
        // again, survives a power cut.
        toDisk,
        // Neither is flushed; the temporary file and the rename stay, so no
        // half-written file ever appears under the name. Only for content
        // that goes under a fresh name (it replaces nothing) and can be made
        // again from what the program keeps (a cart line's thumbnail): a
        // power cut may lose it, never an older file, and the save does not
        // wait for the disk.
        none,
    };

    // kind names the writer in the temporary name; letters and digits only.
    explicit AtomicFile(const QString &path, const QString &kind = QStringLiteral("save"),
        Permissions permissions = Permissions::keepOrDefault, Links links = Links::writeThrough, Flush flush = Flush::toDisk);
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file.
    Result<void> open();

    // The open temporary file: an unbuffered write-only device whose every
    // write goes straight to the system. The first failed write is kept and
    // makes commit() fail, however the caller treated the return value.
    QIODevice &device();
    // The temporary file's descriptor, for writers that work on descriptors.
    int handle() const;
    // The temporary file's path, for libraries that write a named file.
    QString temporaryPath() const;

    // Ends the writing without a flush: closes the temporary file, which is
    // complete then. Fails when a write or the close failed (a full disk, a
    // size limit); the temporary file is gone then. commit() may follow on
    // another thread, which then does the waiting for the disk.
    Result<void> finishWriting();

    // Flushes, renames over the target and flushes the folder (no flushes
    // with Flush::none). On failure
    // the temporary file is gone and the target is as it was; after the
    // rename nothing fails any more (a folder flush that cannot be done is
    // logged).
    Result<void> commit();
    // Gives up: removes the temporary file.
    void discard();

    // The prefix of every temporary name of the given kind.
    static QString temporaryPrefix(const QString &kind);
    // A regular expression (QRegularExpression syntax, unanchored) for the
    // whole temporary name of any kind.
    static QString temporaryNamePattern();

    // For tests: the system error (errno) that opening a folder for its flush
    // fails with instead of trying it, 0 to try again. Root opens any folder,
    // so a test run as root sees a folder it may not read only this way.
    static void failFolderOpensForTests(int error);
    // For tests: how many flushes to disk (of files and folders) every
    // AtomicFile of this process has asked for so far.
    static int syncsForTests();
    // For tests: how many of those the calling thread asked for.
    static int syncsOnThisThreadForTests();
    // For tests: runs on the calling thread right before each flush of a
    // temporary file that this thread asks for, until set again (empty: none),
    // so a test holds a flush where a slow disk would.
    static void beforeFileFlushesOnThisThreadForTests(std::function<void()> hold);

private:
    class Device;

    QString m_path;
    QString m_kind;
    Permissions m_permissions;
    Links m_links;
    Flush m_flush;
    // The file that is replaced: m_path, or where the links at it lead.
    QByteArray m_target;
    QString m_temporary;
    std::unique_ptr<Device> m_device;
    // finishWriting() closed the complete temporary file.
    bool m_written = false;
    bool m_committed = false;
};

namespace atomicfile {

// Replaces path by bytes.
Result<void> writeFileAtomically(
    const QString &path, const QByteArray &bytes, AtomicFile::Permissions permissions = AtomicFile::Permissions::keepOrDefault);

// Replaces path by what write puts into the device, streamed (a PDF, a large
// download). write fails with its own error description, or succeeds when it
// finished; a failed write to the device fails the save either way.
Result<void> writeFileAtomically(const QString &path, const std::function<Result<void>(QIODevice &)> &write,
    const QString &kind = QStringLiteral("save"), AtomicFile::Links links = AtomicFile::Links::writeThrough,
    AtomicFile::Flush flush = AtomicFile::Flush::toDisk);

// Replaces path by the file that write creates at the temporary path it is
// given (an empty file exists there already), for libraries that write a
// named file themselves (movies). write fails with its error
// description, or succeeds when the file there is complete.
Result<void> writeFileAtomicallyByName(
    const QString &path, const std::function<Result<void>(const QString &)> &write, const QString &kind = QStringLiteral("save"));

// Replaces path by the picture encoded in format ("PNG", "JPEG"); see
// AtomicFile::Flush for when flush may be none. quality is QImageWriter's:
// -1 the format's default; for PNG, higher is faster and larger.
Result<void> writeImageAtomically(const QString &path, const QImage &image, const char *format,
    AtomicFile::Flush flush = AtomicFile::Flush::toDisk, int quality = -1);

} // namespace atomicfile
