#pragma once

#include "ImageResample.h"
#include "ImageRowConsumer.h"

#include "model/Result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// Reduced-size decoding of photos for the display copies and thumbnails.

// Outside files are refused before decoding when their header declares more
// pixels than this (a 32768 x 32768 header costs gigabytes to decode).
inline constexpr qint64 kMaxDecodePixels = qint64(250) * 1000 * 1000;
// The JPEG decoder's own working memory (coefficient buffers of progressive files).
inline constexpr long kJpegMemoryLimit = 512L * 1024 * 1024;
// A progressive JPEG with more scans than this is refused: real encoders
// write about ten, and each scan costs a pass over the whole image.
inline constexpr int kMaxJpegScans = 100;

namespace imagedecode {

// The size that fits `size` within `maxPixelSize` on its longer side with the
// aspect ratio kept; a size that already fits is returned unchanged (never
// upscaled). An empty size or a non-positive maximum gives an invalid size.
QSize fitWithin(QSize size, int maxPixelSize);

// EXIF orientation (1 to 8) from the payload of an APP1 segment ("Exif\0\0"
// and a TIFF structure); 1 when the payload carries none or is malformed.
int exifOrientation(const QByteArray &app1Payload);

} // namespace imagedecode

// The kinds of picture read from outside files, told by their first bytes
// alone (never by their names): JPEG, PNG and HEIF. Anything else (SVG,
// TIFF, WebP, a text file) is refused unread, since a format chosen by an
// image plugin from the content may do anything, an SVG's <image> opening
// any file it names, a FIFO among them.
enum class PictureFormat { jpeg, png, heif, other };
namespace imagedecode {

// The format the first bytes of a file say (64 of them tell every one).
PictureFormat pictureFormat(const QByteArray &head);
// The error of a file that is none of these.
QString unreadablePictureText();

// Applies an EXIF orientation (1 to 8) to the pixels.
QImage applyExifOrientation(QImage image, int orientation);

// Decodes the image file at `path` straight to a size whose longer side is at
// most `maxPixelSize` (JPEG: libjpeg's DCT scaling to the smallest size that
// covers it, then an area-averaging downscale for the remainder), upright according to its orientation tag, its colour profile
// kept and no other metadata. Only a regular file is read (see RegularFile.h), and only as the format its first bytes say
// (pictureFormat); a PNG or HEIF picture is decoded whole and then scaled. A damaged file (truncated, corrupt entropy data) is an
// error (a failure). Safe on any thread.
Result<QImage> decodeImageScaled(const QString &path, int maxPixelSize);

} // namespace imagedecode

// Pixel memory one thread reuses from photo to photo.
struct DecodeScratch
{
    std::vector<uchar> decoded; // the DCT-scaled decode (one row of it when scaled further)
    std::vector<uchar> scaled; // the decode scaled down to the size asked for
    std::vector<char> input; // the file stream's buffer
    ResampleScratch resample;
    // False: the decode gets memory of its own (one decode, nothing kept).
    bool reuseMemory = true;
};

namespace imagedecode {

// The same, decoding into `scratch`: unless scratch.reuseMemory is false, the
// image returned may share its memory (when no scaling was left after the DCT
// scaling) and stays valid only until scratch is used again.
Result<QImage> decodeImageScaled(const QString &path, int maxPixelSize, DecodeScratch &scratch);

// Decodes as decodeImageScaled does and hands the upright image's rows to
// `consumer`. A JPEG that needs no turning and is scaled down after its DCT
// scaling is never held whole: each row goes to the consumer as the
// downscale makes it. Fails when the file cannot be decoded (with an empty
// text when the consumer stopped the decode).
Result<void> decodeImageRows(const QString &path, int maxPixelSize, DecodeScratch &scratch, ImageRowConsumer &consumer);

// For tests: the pictures decoded so far and their pixels (a JPEG's after its
// DCT scaling: the pixels the decoder made), in this process or on the
// calling thread.
struct DecodeCounts
{
    qint64 decodes = 0;
    qint64 pixels = 0;
};
DecodeCounts decodedForTests();
DecodeCounts decodedOnThisThreadForTests();

} // namespace imagedecode
