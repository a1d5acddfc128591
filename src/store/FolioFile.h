#pragma once

#include "FolioArchive.h"
#include "FolioData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Saving and opening a session as a Folio file (".qfo").

namespace foliofile {

// What writes a Folio: writeFolio, or a stand-in of a test's.
using Writer = std::function<bool(const FolioData &data, const QString &destination, const QStringList &assetFolders,
    const WriteWatch &watch, AtomicFile::Links links)>;

// The pictures a session names, in this order: each image's display copy,
// then its thumbnail; then each cart line's thumbnail. Empty paths are left
// out, a path named twice comes twice; nothing is read from the disk.
QStringList folioPicturePaths(const std::vector<ImageItem> &items, const std::vector<CartItem> &cart);

// The picture files a Folio of this session carries: folioPicturePaths, less
// the files that do not exist and those outside assetFolders (the data
// folder's cache and cart folders); each file name is taken once (the first
// file of that name wins). Never the originals.
QStringList folioAssetFiles(const FolioData &data, const QStringList &assetFolders);

// Writes the session as a Folio archive at destination, replacing any file
// there only once the new archive is complete. False, with the line
// "Kestova: writeFolio failed: ..." in the log, when the manifest or an
// existing picture cannot be written, or the session holds a value JSON
// cannot hold: a Folio never silently lacks photos. Pictures are taken only
// from assetFolders (see folioAssetFiles); a Folio written without a picture
// its manifest names (a thumbnail that was never written, a file gone from
// the cache) still counts as written, and the log names what it lacks.
// `watch` and `links` as for FolioArchive::write.
bool writeFolio(const FolioData &data, const QString &destination, const QStringList &assetFolders, const WriteWatch &watch = {},
    AtomicFile::Links links = AtomicFile::Links::writeThrough);

} // namespace foliofile

enum class FolioForm {
    archive, // a ZIP archive with "payload/manifest.json"
    bareJson // the older form: the session record as plain JSON
};

struct FolioReadResult
{
    // For an archive the picture paths point into cacheFolder (images) and
    // cartFolder (cart lines); for bare JSON they are as stored.
    FolioData data;
    // bareJson: the file is no archive, and saving over it would replace it
    // with one, so the caller sets currentFolioURL to none instead of keeping
    // the previous Folio as the autosave target.
    FolioForm form = FolioForm::archive;
};

namespace foliofile {

// Opens a Folio file. An archive is unpacked into a temporary folder (deleted
// before returning), cacheFolder and cartFolder are created when missing, and
// every picture is moved there with relocateAsset. A file that is no such
// archive (or whose manifest is no session record) is read as bare JSON. None
// when neither works; nothing outside the two folders has changed then. A
// file that is not a regular file (a FIFO, a device) is refused at once, and
// the log says why.
std::optional<FolioReadResult> readFolio(const QString &file, const QString &cacheFolder, const QString &cartFolder,
    const FolioArchiveLimits &limits = {}, const QString &tempParent = {});

// Moves a picture named in an opened Folio into this computer's data folder:
// the file of the stored path's name in sourceFolder (the unpacked assets)
// replaces any file of that name in targetFolder. Returns the path to store
// instead: the target path, also when sourceFolder held no such file; the
// stored path unchanged when it is empty; an empty text when its last
// component is no plain file name ("." or ".."), since it cannot name a file.
// The copy goes to a temporary name first and then replaces the target, so a
// failed copy leaves a good file there untouched; a folder is never replaced.
QString relocateAsset(const QString &storedPath, const QString &sourceFolder, const QString &targetFolder);

// Relocates every picture path of an opened session with relocateAsset (images
// into cacheFolder, cart lines into cartFolder). A stored path named by many
// records is handled once. Returns the number of distinct paths handled.
int relocateFolioAssets(FolioData &data, const QString &assetsFolder, const QString &cacheFolder, const QString &cartFolder);

} // namespace foliofile
