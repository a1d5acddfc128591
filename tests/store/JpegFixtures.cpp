#include "JpegFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

namespace fixtures {

QImage markedImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter p(&image);
    p.fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), QColor(255, 0, 0));
    return image;
}

QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff;
    tiff.append("MM", 2);
    tiff.append(char(0)).append(char(42));              // magic
    tiff.append(char(0)).append(char(0)).append(char(0)).append(char(8)); // IFD0 offset
    tiff.append(char(0)).append(char(1));               // one entry
    tiff.append(char(0x01)).append(char(0x12));         // Orientation
    tiff.append(char(0)).append(char(3));               // SHORT
    tiff.append(char(0)).append(char(0)).append(char(0)).append(char(1)); // count 1
    tiff.append(char(0)).append(char(orientation)).append(char(0)).append(char(0));
    tiff.append(char(0)).append(char(0)).append(char(0)).append(char(0)); // no next IFD
    QByteArray payload("Exif\0\0", 6);
    payload.append(tiff);
    const int length = int(payload.size()) + 2;
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xE1));
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(payload);
    QByteArray out = jpeg;
    out.insert(2, segment);
    return out;
}

QByteArray jpegBytes(const QImage &image, int exifOrientation, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    buffer.close();
    return exifOrientation > 0 ? withExifOrientation(bytes, exifOrientation) : bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeJpeg(const QString &path, QSize size, int exifOrientation)
{
    return writeFile(path, jpegBytes(markedImage(size), exifOrientation));
}

QString redCorner(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const struct
    {
        const char *name;
        QPoint at;
    } corners[] = {{"TL", {w / 4, h / 4}}, {"TR", {3 * w / 4, h / 4}}, {"BL", {w / 4, 3 * h / 4}},
                   {"BR", {3 * w / 4, 3 * h / 4}}};
    QString found;
    for (const auto &c : corners) {
        const QColor px = image.pixelColor(c.at);
        if (px.red() > 200 && px.blue() < 60) {
            if (!found.isEmpty())
                return {};
            found = QString::fromLatin1(c.name);
        }
    }
    return found;
}

} // namespace fixtures
