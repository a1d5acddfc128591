#include "FolioFile.h"

#include "FileNames.h"
#include "JsonKit.h"
#include "SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <cstdio>

namespace {

// Copies beside the target, then renames over it in one step.
bool copyReplacing(const QString &source, const QString &targetFolder, const QString &name)
{
    const QString target = targetFolder + QLatin1Char('/') + name;
    if (QFileInfo(target).isDir())
        return false;
    const QString part = targetFolder + QStringLiteral("/.relocate-") + uuidText(QUuid::createUuid())
                         + QStringLiteral(".part");
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        return false;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

std::optional<FolioData> decodeFolioData(const QByteArray &bytes)
{
    try {
        return FolioData::fromJson(parseJson(bytes));
    } catch (const JsonReadError &) {
        return std::nullopt;
    }
}

std::optional<FolioReadResult> readArchive(const QString &file, const QString &cacheFolder, const QString &cartFolder,
                                           const FolioArchiveLimits &limits, const QString &tempParent)
{
    const auto unpacked = FolioArchive::unpack(file, limits, tempParent);
    if (!unpacked)
        return std::nullopt;
    auto data = decodeFolioData(unpacked->manifest());
    if (!data)
        return std::nullopt;
    QDir().mkpath(cacheFolder);
    QDir().mkpath(cartFolder);
    const QString assets = unpacked->assetsFolder();
    for (ImageItem &item : data->items) {
        item.displayPath = relocateAsset(item.displayPath, assets, cacheFolder);
        item.thumbnailPath = relocateAsset(item.thumbnailPath, assets, cacheFolder);
    }
    for (CartItem &line : data->cart)
        line.thumbnailPath = relocateAsset(line.thumbnailPath, assets, cartFolder);
    return FolioReadResult{std::move(*data), FolioForm::archive};
}

std::optional<FolioReadResult> readBareJson(const QString &file, qint64 maxBytes)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() > maxBytes)
        return std::nullopt;
    auto data = decodeFolioData(f.read(maxBytes));
    if (!data)
        return std::nullopt;
    return FolioReadResult{std::move(*data), FolioForm::bareJson};
}

} // namespace

QStringList folioAssetFiles(const FolioData &data)
{
    QStringList files;
    QSet<QString> names;
    auto consider = [&](const QString &path) {
        if (path.isEmpty())
            return;
        const QFileInfo info(path);
        if (!info.isFile() || names.contains(info.fileName()))
            return;
        names.insert(info.fileName());
        files << path;
    };
    for (const ImageItem &item : data.items) {
        consider(item.displayPath);
        consider(item.thumbnailPath);
    }
    for (const CartItem &line : data.cart)
        consider(line.thumbnailPath);
    return files;
}

bool writeFolio(const FolioData &data, const QString &destination)
{
    QString error;
    if (!FolioArchive::write(destination, dumpJson(data.toJson()), folioAssetFiles(data), &error)) {
        logFailure(QStringLiteral("writeFolio"), error);
        return false;
    }
    return true;
}

std::optional<FolioReadResult> readFolio(const QString &file, const QString &cacheFolder, const QString &cartFolder,
                                         const FolioArchiveLimits &limits, const QString &tempParent)
{
    if (auto result = readArchive(file, cacheFolder, cartFolder, limits, tempParent))
        return result;
    return readBareJson(file, limits.maxManifestBytes);
}

QString relocateAsset(const QString &storedPath, const QString &sourceFolder, const QString &targetFolder)
{
    if (storedPath.isEmpty())
        return storedPath;
    const QString name = lastPathComponent(storedPath);
    if (!isPlainFileName(name))
        return QString();
    const QFileInfo source(sourceFolder + QLatin1Char('/') + name);
    if (source.isFile() && !source.isSymLink())
        copyReplacing(source.filePath(), targetFolder, name); // a failed copy keeps what was there
    return targetFolder + QLatin1Char('/') + name;
}
