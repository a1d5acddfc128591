#include "OutsidePicture.h"

#include "HeifDecode.h"
#include "ImageDecode.h"
#include "RegularFile.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <new>

#include <unistd.h>

QImage readOutsidePicture(const QString &path, int maxPixelSize, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file");
        return {};
    }
    if (isPdfDocument(path))
        return readOutsidePicture(pdfPicturePath(path), maxPixelSize, error);
    try {
        if (isHeifFile(path)) {
            QImage image = decodeHeif(path, error);
            const QSize fitted = fitWithin(image.size(), maxPixelSize);
            if (fitted.isValid() && fitted != image.size())
                image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return image;
        }
        return decodeImageScaled(path, maxPixelSize > 0 ? maxPixelSize : std::numeric_limits<int>::max(), error);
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
    const RegularFile opened = openRegularFile(path);
    if (!opened.isOpen())
        return false;
    char head[5] = {};
    const ssize_t n = ::read(opened.fd, head, sizeof head);
    ::close(opened.fd);
    return n == 5 && QByteArray(head, 5) == "%PDF-";
}

QString pdfPicturePath(const QString &pdfPath)
{
    return pdfPath + QStringLiteral(".png");
}
