#include "OutsidePicture.h"

#include "ImageDecode.h"
#include "RegularFile.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <new>

#include <unistd.h>

namespace {

// The first bytes of the regular file at path (empty for anything else), from
// which the kind of picture is told with a single open.
QByteArray fileHead(const QString &path)
{
    const Result<int> opened = regularfile::openRegularFile(path);
    if (!opened)
        return {};
    char head[64];
    const ssize_t n = ::read(*opened, head, sizeof head);
    ::close(*opened);
    return n > 0 ? QByteArray(head, int(n)) : QByteArray();
}

} // namespace

namespace outsidepicture {

Result<QImage> readOutsidePicture(const QString &path, int maxPixelSize)
{
    if (path.isEmpty())
        return Failure { QStringLiteral("No file") };
    const QByteArray head = fileHead(path);
    if (head.startsWith("%PDF-"))
        return readOutsidePicture(pdfPicturePath(path), maxPixelSize);
    try {
        return imagedecode::decodeImageScaled(path, maxPixelSize > 0 ? maxPixelSize : std::numeric_limits<int>::max());
    } catch (const std::bad_alloc &) {
        return Failure { QStringLiteral("Out of memory") };
    }
}

Result<QImage> readOutsidePictureWithin(const QString &path, QSize most)
{
    if (most.isEmpty())
        return Failure { QStringLiteral("Invalid size") };
    // Decoded to the box's longer side, then fitted within the box itself.
    Result<QImage> image = readOutsidePicture(path, std::max(most.width(), most.height()));
    if (image && (image->width() > most.width() || image->height() > most.height()))
        *image = image->scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool isPdfDocument(const QString &path)
{
    return fileHead(path).startsWith("%PDF-");
}

QString pdfPicturePath(const QString &pdfPath)
{
    return pdfPath + QStringLiteral(".png");
}

} // namespace outsidepicture
