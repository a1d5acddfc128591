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
    const RegularFile opened = regularfile::openRegularFile(path);
    if (!opened.isOpen())
        return {};
    char head[64];
    const ssize_t n = ::read(opened.fd, head, sizeof head);
    ::close(opened.fd);
    return n > 0 ? QByteArray(head, int(n)) : QByteArray();
}

} // namespace

namespace outsidepicture {

QImage readOutsidePicture(const QString &path, int maxPixelSize, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file");
        return {};
    }
    const QByteArray head = fileHead(path);
    if (head.startsWith("%PDF-"))
        return readOutsidePicture(pdfPicturePath(path), maxPixelSize, error);
    try {
        return imagedecode::decodeImageScaled(path, maxPixelSize > 0 ? maxPixelSize : std::numeric_limits<int>::max(), error);
    } catch (const std::bad_alloc &) {
        if (error)
            *error = QStringLiteral("Out of memory");
        return {};
    }
}

QImage readOutsidePictureWithin(const QString &path, QSize most, QString *error)
{
    if (most.isEmpty()) {
        if (error)
            *error = QStringLiteral("Invalid size");
        return {};
    }
    // Decoded to the box's longer side, then fitted within the box itself.
    QImage image = readOutsidePicture(path, std::max(most.width(), most.height()), error);
    if (!image.isNull() && (image.width() > most.width() || image.height() > most.height()))
        image = image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
