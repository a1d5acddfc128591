/*
 * Saves a session as a Folio archive and opens one again. writeFolio takes the session's picture
 * paths, keeps only existing files inside the asset folders (one per file name), and hands them
 * with the JSON manifest to FolioArchive::write; then it logs the pictures the archive lacks.
 * readFolio first refuses anything but a regular file, then tries the archive: it unpacks, decodes
 * the manifest and copies each picture into the cache or cart folder. If any archive step fails,
 * it reads the file as bare JSON capped at the manifest limit. relocateFolioAssets memoises
 * relocateAsset so each stored path is copied once per target folder.
 */
#include "FolioFile.h"

#include "ContainedRemoval.h"
#include "RegularFile.h"
#include "StudioFiles.h"

#include "model/FileNames.h"
#include "model/JsonKit.h"
#include "model/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <exception>
#include <new>

#include <unistd.h>

namespace {

// Copies beside the target, then renames over it in one step.
bool copyReplacing(const QString &source, const QString &targetFolder, const QString &name)
{
    // The target is folder plus name joined with '/'; callers pass a name already checked as plain
    // by relocateAsset.
    return studiofiles::copyFileReplacing(source, targetFolder + QLatin1Char('/') + name).ok();
}

std::optional<FolioData> decodeFolioData(const QByteArray &bytes)
{
    // A parse failure and a manifest that is no session record both become nullopt, letting
    // readFolio fall back to bare JSON. Other exceptions pass to the caller.
    try {
        return FolioData::fromJson(jsonkit::parseJson(bytes));
    } catch (const JsonReadError &) {
        return std::nullopt;
    } catch (const std::bad_alloc &) {
        systemlog::logFailure(QStringLiteral("readFolio"), QStringLiteral("out of memory decoding the session"));
        return std::nullopt;
    }
}

std::optional<FolioReadResult> readArchive(const QString &file, const QString &cacheFolder, const QString &cartFolder,
    const FolioArchiveLimits &limits, const QString &tempParent)
{
    // The unpacked temporary folder lives only as long as unpacked, until this function returns,
    // so every picture must be copied out of it below.
    const auto unpacked = FolioArchive::unpack(file, limits, tempParent);
    if (!unpacked)
        return std::nullopt;
    auto data = decodeFolioData(unpacked->manifest());
    if (!data)
        return std::nullopt;
    // mkpath results are not checked. A folder that cannot be made makes each copy fail, yet
    // relocateAsset still returns the target path.
    QDir().mkpath(cacheFolder);
    QDir().mkpath(cartFolder);
    const QString assets = unpacked->assetsFolder();
    foliofile::relocateFolioAssets(*data, assets, cacheFolder, cartFolder);
    return FolioReadResult { std::move(*data), FolioForm::archive };
}

std::optional<FolioReadResult> readBareJson(const QString &file, qint64 maxBytes)
{
    // The file is reopened through openRegularFile rather than by QFile, so a file swapped for a
    // FIFO since readFolio's check is still refused. If QFile does not take the descriptor, it is
    // closed by hand.
    const Result<int> opened = regularfile::openRegularFile(file);
    if (!opened)
        return std::nullopt;
    QFile f;
    if (!f.open(*opened, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(*opened);
        return std::nullopt;
    }
    // An oversized file is refused, not read truncated. With the default 16 MiB cap a 17 MiB file
    // gives none, and read(maxBytes) still bounds the read if the file grows meanwhile.
    if (f.size() > maxBytes)
        return std::nullopt;
    auto data = decodeFolioData(f.read(maxBytes));
    if (!data)
        return std::nullopt;
    return FolioReadResult { std::move(*data), FolioForm::bareJson };
}

// Names in the log the pictures the manifest names that the archive written
// at destination does not carry (by file name; the first few of them). The
// archive is written either way: without the memory for the line, no line.
void logPicturesLeftOut(const FolioData &data, const QStringList &carried, const QString &destination) noexcept
{
    try {
        // names starts with the carried file names. Each missing name is added too, so a picture
        // named by several records is listed once.
        QSet<QString> names;
        for (const QString &file : carried)
            names.insert(QFileInfo(file).fileName());
        QStringList missing;
        for (const QString &path : foliofile::folioPicturePaths(data.items, data.cart)) {
            const QString name = QFileInfo(path).fileName();
            if (!names.contains(name)) {
                names.insert(name);
                missing << name;
            }
        }
        if (missing.isEmpty())
            return;
        // With 7 missing names, the line gives the count 7, the first five names and a trailing
        // ellipsis.
        constexpr qsizetype shown = 5;
        QString text = QStringLiteral("writeFolio: %1 written without %2 of the pictures its manifest names: ")
                           .arg(QFileInfo(destination).fileName())
                           .arg(missing.size());
        text += missing.mid(0, shown).join(QStringLiteral(", "));
        if (missing.size() > shown)
            text += QStringLiteral(", …");
        systemlog::logSystem(text);
    } catch (const std::exception &) {
    }
}

} // namespace

namespace foliofile {

QStringList folioPicturePaths(const std::vector<ImageItem> &items, const std::vector<CartItem> &cart)
{
    QStringList paths;
    // Reserves the upper bound of two paths per image plus one per cart line; empty paths make the
    // list shorter.
    paths.reserve(qsizetype(2 * items.size() + cart.size()));
    auto add = [&paths](const QString &path) {
        if (!path.isEmpty())
            paths << path;
    };
    for (const ImageItem &item : items) {
        add(item.displayPath);
        add(item.thumbnailPath);
    }
    for (const CartItem &line : cart)
        add(line.thumbnailPath);
    return paths;
}

QStringList folioAssetFiles(const FolioData &data, const QStringList &assetFolders)
{
    QStringList files;
    QSet<QString> names;
    for (const QString &path : folioPicturePaths(data.items, data.cart)) {
        const QFileInfo info(path);
        // Assets are stored flat by file name, so a second path with a taken name is skipped; the
        // first path of each name wins.
        if (!info.isFile() || names.contains(info.fileName()))
            continue;
        // The paths come from saved sessions and older Folios: only our own
        // picture folders may go into an archive, never any file of the user.
        if (!containedremoval::isFileWithin(path, assetFolders))
            continue;
        names.insert(info.fileName());
        files << path;
    }
    return files;
}

bool writeFolio(const FolioData &data, const QString &destination, const QStringList &assetFolders, const WriteWatch &watch,
    AtomicFile::Links links)
{
    QString error;
    try {
        const QStringList assets = folioAssetFiles(data, assetFolders);
        // The asset list is kept so logPicturesLeftOut compares the manifest's pictures against
        // exactly the files handed to the archive.
        const Result<void> written = FolioArchive::write(destination, jsonkit::dumpJson(data.toJson()), assets, watch, links);
        if (written) {
            logPicturesLeftOut(data, assets, destination);
            return true;
        }
        error = written.error();
    } catch (const std::exception &e) { // a value JSON cannot hold, or no memory
        error = QString::fromUtf8(e.what());
    }
    systemlog::logFailure(QStringLiteral("writeFolio"), error);
    return false;
}

std::optional<FolioReadResult> readFolio(const QString &file, const QString &cacheFolder, const QString &cartFolder,
    const FolioArchiveLimits &limits, const QString &tempParent)
{
    // Only a regular file is read: a FIFO chosen as a Folio would hold the
    // open for good.
    const Result<int> opened = regularfile::openRegularFile(file);
    // The descriptor is only a probe: it is closed at once, and each reader opens the file again
    // by path.
    if (!opened) {
        systemlog::logFailure(QStringLiteral("readFolio"), QFileInfo(file).fileName() + QStringLiteral(": ") + opened.error());
        return std::nullopt;
    }
    ::close(*opened);
    try {
        // Any archive failure, including a manifest that is no session record, falls through to
        // the bare JSON reader, limited to maxManifestBytes.
        if (auto result = readArchive(file, cacheFolder, cartFolder, limits, tempParent))
            return result;
        return readBareJson(file, limits.maxManifestBytes);
    } catch (const std::bad_alloc &) {
        systemlog::logFailure(QStringLiteral("readFolio"), QStringLiteral("out of memory"));
        return std::nullopt;
    }
}

int relocateFolioAssets(FolioData &data, const QString &assetsFolder, const QString &cacheFolder, const QString &cartFolder)
{
    // Many records may name one picture: each file is copied once.
    QHash<QString, QString> relocated;
    auto relocate = [&](const QString &stored, const QString &target) {
        // The key joins target folder and stored path with a newline. One stored path used by both
        // an image and a cart line thus gives two entries, one copy into cacheFolder and one into
        // cartFolder.
        const QString key = target + QLatin1Char('\n') + stored;
        const auto known = relocated.constFind(key);
        if (known != relocated.cend())
            return *known;
        const QString path = relocateAsset(stored, assetsFolder, target);
        relocated.insert(key, path);
        return path;
    };
    for (ImageItem &item : data.items) {
        item.displayPath = relocate(item.displayPath, cacheFolder);
        item.thumbnailPath = relocate(item.thumbnailPath, cacheFolder);
    }
    for (CartItem &line : data.cart)
        line.thumbnailPath = relocate(line.thumbnailPath, cartFolder);
    // Empty stored paths are counted too, under their own key per target folder, though
    // relocateAsset returns them unchanged.
    return int(relocated.size());
}

QString relocateAsset(const QString &storedPath, const QString &sourceFolder, const QString &targetFolder)
{
    if (storedPath.isEmpty())
        return storedPath;
    const QString name = filenames::lastPathComponent(storedPath);
    // Only the last component is kept, so any folder parts of the stored path are dropped. A last
    // component of "." or ".." yields an empty path.
    if (!filenames::isPlainFileName(name))
        return QString();
    const QFileInfo source(sourceFolder + QLatin1Char('/') + name);
    // A symbolic link in the unpacked assets is never copied. The target path is returned either
    // way, so a missing source leaves the path pointing at whatever the target folder already
    // holds.
    if (source.isFile() && !source.isSymLink())
        copyReplacing(source.filePath(), targetFolder, name); // a failed copy keeps what was there
    return targetFolder + QLatin1Char('/') + name;
}

} // namespace foliofile
