#include "ImageImport.h"

#include "ImageDecode.h"
#include "JpegFileWriter.h"
#include "RegularFile.h"

#include "model/JsonKit.h"
#include "model/SystemLog.h"

#include <QCollator>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include <dirent.h>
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
    } closer { dir };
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
            systemlog::logFailure(
                QStringLiteral("Image import"), QStringLiteral("skipped \"%1\": its file name is not valid UTF-8").arg(path));
            continue;
        }
        found.append(path);
    }
}

} // namespace

namespace imageimport {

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
    return collectFileURLs(urls, { QStringLiteral("jpg"), QStringLiteral("jpeg") });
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
        } else if (!info.isFile()) {
            // Chosen by name, so the user hears why nothing came of it.
            systemlog::logSystem(
                QStringLiteral("not importing ") + info.fileName() + QStringLiteral(": ") + regularfile::notRegularFileText());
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
        entries.push_back({ QFileInfo(path).fileName(), path });
    std::stable_sort(
        entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) { return collator.compare(a.name, b.name) < 0; });

    QList<QUrl> result;
    result.reserve(qsizetype(entries.size()));
    for (const Entry &e : entries)
        result.append(QUrl::fromLocalFile(e.path));
    return result;
}

} // namespace imageimport

namespace {

int jpegQuality(double quality)
{
    return qBound(0, int(qRound(quality * 100.0)), 100);
}

} // namespace

namespace imageimport {

Result<void> writeJPEG(const QImage &image, const QString &path, double quality)
{
    JpegFileWriter writer(path);
    // Any other format is turned into the 32-bit one first (alpha dropped,
    // as a JPEG has none).
    const QImage pixels = image.isNull() || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);
    bool ok = writer.open(pixels.size(), jpegQuality(quality), image.colorSpace());
    for (int y = 0; ok && y < pixels.height(); ++y)
        ok = writer.writeRow(pixels.constScanLine(y));
    ok = ok && writer.finish();
    if (!ok)
        return Failure { writer.error() };
    return {};
}

} // namespace imageimport

namespace {

// Each import worker keeps its pixel memory from photo to photo.
DecodeScratch &threadScratch()
{
    thread_local DecodeScratch scratch;
    return scratch;
}

// The display copy written as its rows come from the decoder, and scaled
// down to the thumbnail on the way, so neither is held whole at display size.
class DisplayAndThumbnail : public ImageRowConsumer
{
public:
    explicit DisplayAndThumbnail(const QString &displayPath)
        : m_display(displayPath)
    {
    }

    bool begin(QSize size, const QColorSpace &colorSpace) override
    {
        m_size = size;
        if (!m_display.open(size, jpegQuality(displayJpegQuality), colorSpace))
            return false;
        // A display copy no larger than a thumbnail is the thumbnail.
        const QSize thumbSize = imagedecode::fitWithin(size, thumbnailMaxDimension);
        m_thumbnail = QImage(thumbSize, QImage::Format_RGB32);
        try {
            if (m_thumbnail.isNull())
                throw std::bad_alloc();
            if (thumbSize != size)
                imageresample::downscaleStart(thumbnailScratch(), size, thumbSize);
        } catch (const std::bad_alloc &) {
            m_thumbnail = QImage();
            m_thumbnailError = QStringLiteral("Out of memory");
        }
        m_thumbnail.setColorSpace(colorSpace);
        return true;
    }

    bool row(const uchar *pixels) override
    {
        if (!m_display.writeRow(pixels))
            return false;
        if (m_thumbnail.size() == m_size) {
            std::memcpy(m_thumbnail.scanLine(m_row), pixels, std::size_t(m_size.width()) * 4);
        } else if (!m_thumbnail.isNull()) {
            uchar *out = m_thumbnail.scanLine(std::min(m_thumbnailRow, m_thumbnail.height() - 1));
            if (imageresample::downscalePush(thumbnailScratch(), pixels, out))
                ++m_thumbnailRow;
        }
        ++m_row;
        return true;
    }

    QSize size() const { return m_size; }
    JpegFileWriter &display() { return m_display; }
    // Null, with thumbnailError() saying why, when it could not be made.
    const QImage &thumbnail() const { return m_thumbnail; }
    QString thumbnailError() const { return m_thumbnailError; }

private:
    // Apart from the decoder's, which is scaling the display copy meanwhile.
    static ResampleScratch &thumbnailScratch()
    {
        thread_local ResampleScratch scratch;
        return scratch;
    }

    JpegFileWriter m_display;
    QSize m_size;
    QImage m_thumbnail;
    QString m_thumbnailError;
    int m_row = 0;
    int m_thumbnailRow = 0;
};

Result<QSize> decodeAndWrite(const QString &source, const QString &destination, int maxPixelSize, double quality)
{
    const Result<QImage> image = imagedecode::decodeImageScaled(source, maxPixelSize, threadScratch());
    if (!image)
        return Failure { image.error() };
    if (const Result<void> written = imageimport::writeJPEG(*image, destination, quality); !written)
        return Failure { written.error() };
    return image->size();
}

} // namespace

namespace imageimport {

std::optional<QSize> writeResizedJPEG(const QUrl &source, const QUrl &destination, int maxPixelSize, double quality)
{
    if (!source.isLocalFile() || !destination.isLocalFile())
        return std::nullopt;
    const Result<QSize> size = decodeAndWrite(source.toLocalFile(), destination.toLocalFile(), maxPixelSize, quality);
    if (!size)
        return std::nullopt;
    return *size;
}

std::optional<ImageItem> importImage(const QUrl &source, int maxDimension, const QString &cacheFolder)
{
    const QString original = source.toLocalFile();
    const auto failed = [&](const QString &what, const QString &why) {
        systemlog::logFailure(QStringLiteral("Image import (%1 of \"%2\")").arg(what, original), why);
    };

    ImageItem item;
    item.id = QUuid::createUuid();
    const QString text = jsonkit::uuidText(item.id);
    QDir folder(cacheFolder);
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
    item.filename = QFileInfo(original).fileName();
    item.originalPath = original;
    item.displayPath = folder.absoluteFilePath(text + QStringLiteral("_display.jpg"));
    item.thumbnailPath = folder.absoluteFilePath(text + QStringLiteral("_thumb.jpg"));
    item.decision = Decision::yes;

    QString error;
    bool thumbOk;
    if (maxDimension >= thumbnailMaxDimension) {
        // The thumbnail comes from the display copy's rows.
        DisplayAndThumbnail copies(item.displayPath);
        const Result<void> decoded = imagedecode::decodeImageRows(original, maxDimension, threadScratch(), copies);
        if (!decoded || !copies.display().finish()) {
            failed(QStringLiteral("display copy"),
                copies.display().error().isEmpty() && !decoded ? decoded.error() : copies.display().error());
            return std::nullopt;
        }
        item.pixelWidth = copies.size().width();
        item.pixelHeight = copies.size().height();
        error = copies.thumbnailError();
        if (copies.thumbnail().isNull()) {
            thumbOk = false;
        } else {
            const Result<void> written = writeJPEG(copies.thumbnail(), item.thumbnailPath, thumbnailJpegQuality);
            thumbOk = written.ok();
            if (!written)
                error = written.error();
        }
    } else {
        // A display size below the thumbnail's would make it smaller than it
        // should be.
        const Result<QSize> size = decodeAndWrite(original, item.displayPath, maxDimension, displayJpegQuality);
        if (!size) {
            failed(QStringLiteral("display copy"), size.error());
            return std::nullopt;
        }
        item.pixelWidth = size->width();
        item.pixelHeight = size->height();
        const Result<QSize> thumbnail = decodeAndWrite(original, item.thumbnailPath, thumbnailMaxDimension, thumbnailJpegQuality);
        thumbOk = thumbnail.ok();
        if (!thumbnail)
            error = thumbnail.error();
    }
    if (!thumbOk)
        failed(QStringLiteral("thumbnail"), error);
    return item;
}

} // namespace imageimport
