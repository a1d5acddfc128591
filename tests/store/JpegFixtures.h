#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace fixtures {

// A test picture: blue, with its top-left quadrant red, so orientation shows.
QImage markedImage(QSize size);

// `image` as JPEG bytes; with `exifOrientation` 1 to 8 an Exif APP1 segment
// holding that orientation tag is inserted right after SOI.
QByteArray jpegBytes(const QImage &image, int exifOrientation = 0, int quality = 90);

// Inserts an Exif APP1 segment (big-endian TIFF, IFD0 with one orientation entry).
QByteArray withExifOrientation(const QByteArray &jpeg, int orientation);

// A marked picture of `size` as a CMYK JPEG with an Adobe marker (inverted
// values, as Photoshop writes them).
QByteArray cmykJpegBytes(QSize size);

bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// A marked JPEG of `size` written to `path`.
bool writeJpeg(const QString &path, QSize size, int exifOrientation = 0);

// A JPEG of `size` in one colour, written to `path` row by row at low
// quality, so that a camera-size picture is quick to make and costs no
// memory.
bool writeUniformJpeg(const QString &path, QSize size, QColor colour);

// A 40 x 30 SVG drawing of a red box; with `imagePath`, an <image> over it
// naming that file (a picture, a FIFO), which an SVG reader opens.
QByteArray svgDrawing(const QString &imagePath = {});

// Which quadrant of `image` is red: "TL", "TR", "BL", "BR", or "" when none.
QString redCorner(const QImage &image);

} // namespace fixtures
