/*
 * Builds the images, JPEG bytes and files the store tests read. markedImage paints a picture whose
 * orientation redCorner can tell after decoding. jpegBytes encodes through Qt and can splice in an
 * Exif orientation segment. compressRows drives libjpeg directly, row by row, for the CMYK picture
 * and for large single-colour files. writeFile creates missing parent folders, so tests can write
 * straight into new subfolders.
 */
#include "JpegFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

QImage markedImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The whole picture is blue first, then the top-left w/2 x h/2 is painted red. For 900 x 600
    // that is a red block of 450 x 300.
    image.fill(QColor(0, 0, 255));
    QPainter p(&image);
    p.fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), QColor(255, 0, 0));
    return image;
}

QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    // A 26-byte big-endian TIFF block: header 8, entry count 2, one 12-byte entry, next-IFD offset
    // 4.
    QByteArray tiff;
    tiff.append("MM", 2);
    tiff.append(char(0)).append(char(42)); // magic
    tiff.append(char(0)).append(char(0)).append(char(0)).append(char(8)); // IFD0 offset
    tiff.append(char(0)).append(char(1)); // one entry
    tiff.append(char(0x01)).append(char(0x12)); // Orientation
    tiff.append(char(0)).append(char(3)); // SHORT
    tiff.append(char(0)).append(char(0)).append(char(0)).append(char(1)); // count 1
    // A SHORT value sits in the first two of the four value bytes, big-endian, so orientation 6
    // becomes 00 06 00 00.
    tiff.append(char(0)).append(char(orientation)).append(char(0)).append(char(0));
    tiff.append(char(0)).append(char(0)).append(char(0)).append(char(0)); // no next IFD
    QByteArray payload("Exif\0\0", 6);
    payload.append(tiff);
    // The APP1 length counts its own two bytes and the payload but not the FF E1 marker: 6 + 26 +
    // 2 = 34.
    const int length = int(payload.size()) + 2;
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xE1));
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(payload);
    QByteArray out = jpeg;
    // Offset 2 puts the segment right after the two-byte SOI marker.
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
    // Orientation 0 (the default) or a negative value returns Qt's bytes unchanged.
    return exifOrientation > 0 ? withExifOrientation(bytes, exifOrientation) : bytes;
}

namespace {

// JPEG bytes of `size` made by libjpeg from rows of `components` samples
// each that `fill` writes, row by row.
QByteArray compressRows(
    QSize size, int components, J_COLOR_SPACE space, int quality, const std::function<void(int y, unsigned char *row)> &fill)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    // With a null buffer, libjpeg allocates the output with malloc and grows it as needed. That is
    // why it is freed with std::free after being copied.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(size.width());
    cinfo.image_height = JDIMENSION(size.height());
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(size.width()) * std::size_t(components));
    // One row is compressed per call. fill gets the index of the scan line about to be written and
    // overwrites the same buffer each time.
    while (cinfo.next_scanline < cinfo.image_height) {
        fill(int(cinfo.next_scanline), row.data());
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

} // namespace

QByteArray cmykJpegBytes(QSize size)
{
    // The conversion guarantees 32-bit pixels, so each scan line can be read as QRgb words.
    const QImage image = markedImage(size).convertToFormat(QImage::Format_RGB32);
    return compressRows(size, 4, JCS_CMYK, 95, [&image, size](int y, unsigned char *row) {
        const QRgb *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Inverted CMYK with full black: the ink amounts are the RGB values.
            row[std::size_t(x) * 4 + 0] = uchar(qRed(pixels[x]));
            row[std::size_t(x) * 4 + 1] = uchar(qGreen(pixels[x]));
            row[std::size_t(x) * 4 + 2] = uchar(qBlue(pixels[x]));
            row[std::size_t(x) * 4 + 3] = 255;
        }
    });
}

bool writeUniformJpeg(const QString &path, QSize size, QColor colour)
{
    // Every row is the same colour, so fill ignores the row index. Quality 30 keeps a camera-size
    // file small.
    return writeFile(path, compressRows(size, 3, JCS_RGB, 30, [size, colour](int, unsigned char *row) {
        for (std::size_t x = 0; x < std::size_t(size.width()); ++x) {
            row[x * 3 + 0] = uchar(colour.red());
            row[x * 3 + 1] = uchar(colour.green());
            row[x * 3 + 2] = uchar(colour.blue());
        }
    }));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first. The result is false when the file cannot be opened or fewer
    // bytes were written than given.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray svgDrawing(const QString &imagePath)
{
    // Without a path, the drawing is only the red box.
    const QString image = imagePath.isEmpty()
        ? QString()
        : QStringLiteral("<image width=\"40\" height=\"30\" xlink:href=\"%1\"/>").arg(imagePath.toHtmlEscaped());
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"40\" height=\"30\"><rect width=\"40\" height=\"30\" fill=\"red\"/>%1</svg>")
        .arg(image)
        .toUtf8();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which looks the same as an empty file.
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
    } corners[] = { { "TL", { w / 4, h / 4 } }, { "TR", { 3 * w / 4, h / 4 } }, { "BL", { w / 4, 3 * h / 4 } },
        { "BR", { 3 * w / 4, 3 * h / 4 } } };
    QString found;
    for (const auto &c : corners) {
        const QColor px = image.pixelColor(c.at);
        // A strongly red, weakly blue sample counts as red, which allows for JPEG colour error.
        if (px.red() > 200 && px.blue() < 60) {
            // A second red quadrant also makes the answer an empty string, so an ambiguous picture
            // never names a corner.
            if (!found.isEmpty())
                return {};
            found = QString::fromLatin1(c.name);
        }
    }
    return found;
}

} // namespace fixtures
