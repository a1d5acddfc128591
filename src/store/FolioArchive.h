#pragma once

#include "WriteWatch.h"

#include "model/Result.h"
#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Caps on what unpacking a Folio may take from the archive.
struct FolioArchiveLimits
{
    qint64 maxEntries = 20000;
    qint64 maxUnpackedBytes = qint64(20) << 30; // 20 GiB, counted while unpacking
    // Real manifests take under 1 KB per photo.
    qint64 maxManifestBytes = qint64(16) << 20;
    // Free space the unpacked files may fill; none: what the file system of
    // the temporary folder has free. An archive declaring more is refused.
    std::optional<qint64> availableBytes;
};

// The ".qfo" container: a ZIP archive whose one top-level folder "payload"
// holds "manifest.json" and the flat folder "assets".
//
// Writing makes the archive under a temporary name beside the destination
// (libzip writes straight into that file, with none of its own) and moves it
// over the destination only once it is complete, so an existing file there
// survives any failure.
//
// Unpacking treats the archive as untrusted input: only "payload/manifest.json"
// and plain-named regular files directly under "payload/assets/" are taken;
// every other entry (absolute or ".." names, symbolic links, other folders,
// "._" AppleDouble files, "__MACOSX") is ignored. The number of entries and the
// bytes actually unpacked are capped, and the files go into a private
// temporary folder that is deleted together with the FolioArchive object.
class FolioArchive
{
public:
    using Limits = FolioArchiveLimits;

    // Writes the archive. The temporary files of ours that killed saves left
    // in the destination folder go first, those quiet for an hour (see
    // removeAtomicLeftovers). Each asset file is stored under its own file
    // name; a later file whose name is already taken is left out. Any file
    // that cannot be read fails the whole write. `watch` hears of every piece
    // of a file read; a write given up fails at the next piece. Once the
    // archive is complete the write claims its landing from `watch` before it
    // is flushed and renamed: refused, it replaces nothing and leaves no
    // temporary file. `links` as for AtomicFile: a Folio the
    // photographer saves is written through a link at its path, a file in a
    // folder the program fills (the backups) replaces the link.
    static Result<void> write(const QString &destination, const QByteArray &manifest, const QStringList &assetFiles,
        const WriteWatch &watch = {}, AtomicFile::Links links = AtomicFile::Links::writeThrough);

    // Unpacks into "<tempParent>/qfo-x-<UUID>" (tempParent empty: the user's
    // temporary directory). Fails when the file is no ZIP archive, has no
    // manifest, breaks a limit or cannot be unpacked completely; nothing is
    // left behind then.
    static Result<FolioArchive> unpack(const QString &archivePath, const Limits &limits = {}, const QString &tempParent = {});

    // Removes the unpacked folders ("qfo-x-<UUID>") a killed run left in
    // tempFolder, those nothing has touched for an hour: a running copy of the
    // program keeps its folder only while it opens a Folio. How many went.
    static int removeLeftovers(const QString &tempFolder, const QDateTime &now);

    FolioArchive(FolioArchive &&other) noexcept;
    FolioArchive &operator=(FolioArchive &&other) noexcept;
    FolioArchive(const FolioArchive &) = delete;
    FolioArchive &operator=(const FolioArchive &) = delete;
    ~FolioArchive();

    const QByteArray &manifest() const { return m_manifest; }
    // The unpacked "payload/assets" folder (exists, possibly empty).
    QString assetsFolder() const;
    // The private temporary folder holding everything unpacked.
    QString tempFolder() const { return m_tempFolder; }

private:
    FolioArchive(QString tempFolder, QByteArray manifest);
    void removeTemp();

    QString m_tempFolder;
    QByteArray m_manifest;
};
