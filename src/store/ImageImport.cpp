#include "ImageImport.h"

#include "ImageDecode.h"
#include "JsonKit.h"
#include "SystemLog.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QTemporaryFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool hasSuffix(const QString &path, const QStringList &suffixes)
{
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

} // namespace

QCollator fileNameCollator()
{
    // The C locale's collation is plain code-point order without numeric
    // mode, so a process without a locale sorts as in English.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QList<QUrl> collectImageURLs(const QList<QUrl> &urls)
{
    return collectFileURLs(urls, {QStringLiteral("jpg"), QStringLiteral("jpeg")});
}

QList<QUrl> collectFileURLs(const QList<QUrl> &urls, const QStringList &suffixes)
{
    QStringList found;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        if (info.isDir()) {
            QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString entry = it.next();
                if (hasSuffix(entry, suffixes))
                    found.append(entry);
            }
        } else if (hasSuffix(path, suffixes)) {
            found.append(path);
        }
    }

    // A file given alone and again inside a given folder is imported once.
    QSet<QString> seen;
    QStringList unique;
    unique.reserve(found.size());
    for (const QString &path : std::as_const(found)) {
        if (!seen.contains(path)) {
            seen.insert(path);
            unique.append(path);
        }
    }

    const QCollator collator = fileNameCollator();
    struct Entry
    {
        QString name;
        QString path;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(unique.size()));
    for (const QString &path : std::as_const(unique))
        entries.push_back({QFileInfo(path).fileName(), path});
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        return collator.compare(a.name, b.name) < 0;
    });

    QList<QUrl> result;
    result.reserve(qsizetype(entries.size()));
    for (const Entry &e : entries)
        result.append(QUrl::fromLocalFile(e.path));
    return result;
}

bool writeJPEG(const QImage &image, const QString &path, double quality, QString *error)
{
    // Written beside the destination and renamed over it, so a failed write
    // never leaves a half file; no sync to disk, these copies can be remade.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!file.open())
        return fail(file.errorString());
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(qBound(0, int(qRound(quality * 100.0)), 100));
    if (!writer.write(image))
        return fail(writer.errorString());
    if (!file.flush())
        return fail(file.errorString());
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    return true;
}

namespace {

std::optional<QSize> decodeAndWrite(const QString &source, const QString &destination, int maxPixelSize,
                                    double quality, QImage *keep, QString *error)
{
    QImage image = decodeImageScaled(source, maxPixelSize, error);
    if (image.isNull() || !writeJPEG(image, destination, quality, error))
        return std::nullopt;
    const QSize size = image.size();
    if (keep)
        *keep = std::move(image);
    return size;
}

} // namespace

std::optional<QSize> writeResizedJPEG(const QUrl &source, const QUrl &destination, int maxPixelSize,
                                      double quality)
{
    if (!source.isLocalFile() || !destination.isLocalFile())
        return std::nullopt;
    return decodeAndWrite(source.toLocalFile(), destination.toLocalFile(), maxPixelSize, quality, nullptr,
                          nullptr);
}

std::optional<ImageItem> importImage(const QUrl &source, int maxDimension, const QString &cacheFolder)
{
    const QString original = source.toLocalFile();
    const auto failed = [&](const QString &what, const QString &why) {
        logFailure(QStringLiteral("Image import (%1 of \"%2\")").arg(what, original), why);
    };

    ImageItem item;
    item.id = QUuid::createUuid();
    const QString text = uuidText(item.id);
    QDir folder(cacheFolder);
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
    item.filename = QFileInfo(original).fileName();
    item.originalPath = original;
    item.displayPath = folder.absoluteFilePath(text + QStringLiteral("_display.jpg"));
    item.thumbnailPath = folder.absoluteFilePath(text + QStringLiteral("_thumb.jpg"));
    item.decision = Decision::yes;

    QString error;
    QImage display;
    const std::optional<QSize> size =
        decodeAndWrite(original, item.displayPath, maxDimension, displayJpegQuality, &display, &error);
    if (!size) {
        failed(QStringLiteral("display copy"), error);
        return std::nullopt;
    }
    item.pixelWidth = size->width();
    item.pixelHeight = size->height();

    // The thumbnail comes from the display copy in memory, unless a display
    // size below the thumbnail's would make it smaller than it should be.
    bool thumbOk;
    if (maxDimension >= thumbnailMaxDimension) {
        const QSize thumbSize = fitWithin(display.size(), thumbnailMaxDimension);
        if (thumbSize != display.size())
            display = display.scaled(thumbSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        thumbOk = writeJPEG(display, item.thumbnailPath, thumbnailJpegQuality, &error);
    } else {
        display = QImage();
        thumbOk = decodeAndWrite(original, item.thumbnailPath, thumbnailMaxDimension, thumbnailJpegQuality,
                                 nullptr, &error)
                      .has_value();
    }
    if (!thumbOk)
        failed(QStringLiteral("thumbnail"), error);
    return item;
}
