#pragma once

#include "ImageDecode.h"

#include "model/Result.h"

#include <QImage>
#include <QString>

// HEIF pictures (HEIC from phones and cameras) through libheif, for the
// studio's welcome slides and room photos.

// A HEIF file larger than this is refused before it is read (a phone's
// picture is a few megabytes).
inline constexpr qint64 kMaxHeifFileBytes = qint64(256) * 1024 * 1024;
// Neither side of a HEIF picture may be longer than this.
inline constexpr int kMaxHeifSide = 32768;

namespace heifdecode {

// The file is a regular file that starts like a HEIF file libheif can read (its "ftyp" brand).
bool isHeifFile(const QString &path);
// The same check on a file's first bytes (at least 12 of them to say yes).
bool isHeifHead(const QByteArray &head);

// The file's primary picture, upright (its rotation and mirroring applied),
// as 8-bit RGBA. Only a regular file is read (never a FIFO or a device). A picture that declares more than maxPixels is refused
// before anything is decoded.
Result<QImage> decodeHeif(const QString &path, qint64 maxPixels = kMaxDecodePixels);

} // namespace heifdecode
