#include "ImageImport.h"

#include "ImageDecode.h"
#include "JpegErrorManager.h"
#include "JsonKit.h"
#include "SystemLog.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QColorSpace>
#include <QLocale>
#include <QTemporaryFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <csetjmp>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

bool hasSuffix(const QString &path, const QStringList &suffixes)
{
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

// The files with one of the suffixes in a folder tree, hidden entries included. Only regular files
// count (a FIFO named ".jpg" would block whoever opens it); links to files
// count, links to folders are not followed. A name the program cannot hold
// as text (not valid UTF-8) is logged, since it cannot be opened again.
void collectFolder(const QByteArray &folder, const QStringList &suffixes, QStringList &found)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    struct Closer
    {
        DIR *dir;
        ~Closer() { ::closedir(dir); }
    } closer{dir};
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray raw = folder + '/' + name;
        struct stat linkInfo;
        if (::lstat(raw.constData(), &linkInfo) != 0)
            continue;
        if (S_ISDIR(linkInfo.st_mode)) {
            collectFolder(raw, suffixes, found);
            continue;
        }
        struct stat info;
        if (::stat(raw.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const QString path = QFile::decodeName(raw);
        if (!hasSuffix(path, suffixes))
            continue;
        if (QFile::encodeName(path) != raw) {
            logFailure(QStringLiteral("Image import"),
                       QStringLiteral("skipped \"%1\": its file name is not valid UTF-8").arg(path));
            continue;
        }
        found.append(path);
    }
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
            collectFolder(QFile::encodeName(path), suffixes, found);
        } else if (info.isFile() && hasSuffix(path, suffixes)) {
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

namespace {

// A baseline JPEG of a 32-bit image straight from its pixels (libjpeg reads
// the BGRX bytes as they are) into `out`, with the colour profile and nothing
// else.
bool encodeJpeg(const QImage &image, int quality, const QByteArray &icc, std::FILE *out, QString &error)
{
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = installJpegErrorManager(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        error = QString::fromLocal8Bit(err.message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX; // the byte order of QImage::Format_RGB32
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET *>(icc.constData()), unsigned(icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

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
    if (image.isNull())
        return fail(QStringLiteral("No image"));
    // Any other format is turned into the 32-bit one first (alpha dropped,
    // as a JPEG has none).
    const QImage pixels = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    const QByteArray icc = image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray();
    // Encoded straight into the file, through a stream of its own on a copy
    // of the descriptor.
    const int fd = ::dup(file.handle());
    std::FILE *out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out) {
        if (fd >= 0)
            ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Written in large pieces from memory each thread keeps (the stream's
    // own buffer would be a few kilobytes, a system call each).
    thread_local std::vector<char> buffer(256 * 1024);
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    QString why;
    const bool encoded = encodeJpeg(pixels, qBound(0, int(qRound(quality * 100.0)), 100), icc, out, why);
    const bool written = std::fflush(out) == 0 && !std::ferror(out);
    const int writeError = errno;
    std::fclose(out);
    if (!encoded)
        return fail(why);
    if (!written)
        return fail(QString::fromLocal8Bit(std::strerror(writeError)));
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    return true;
}

namespace {

// Each import worker keeps its pixel memory from photo to photo.
DecodeScratch &threadScratch()
{
    thread_local DecodeScratch scratch;
    return scratch;
}

// The display copy scaled down to the thumbnail: the JPEG decoder's 32-bit
// pixels by area averaging, anything else by Qt's smooth scale. A null image
// when out of memory.
QImage thumbnailOf(const QImage &display, QSize size)
{
    if (display.format() != QImage::Format_RGB32)
        return display.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    try {
        QImage thumb(size, QImage::Format_RGB32);
        if (thumb.isNull())
            return {};
        downscaleArea(display, thumb, threadScratch().resample);
        thumb.setColorSpace(display.colorSpace());
        return thumb;
    } catch (const std::bad_alloc &) {
        return {};
    }
}

std::optional<QSize> decodeAndWrite(const QString &source, const QString &destination, int maxPixelSize,
                                    double quality, QImage *keep, QString *error)
{
    QImage image = decodeImageScaled(source, maxPixelSize, threadScratch(), error);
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
            display = thumbnailOf(display, thumbSize);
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
