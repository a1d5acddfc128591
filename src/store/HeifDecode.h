#pragma once

#include "ImageDecode.h"

#include <QImage>
#include <QString>

// HEIF pictures (HEIC from phones and cameras) through libheif, for the
// studio's welcome slides and room photos.

// The file starts like a HEIF file libheif can read (its "ftyp" brand).
bool isHeifFile(const QString &path);

// The file's primary picture, upright (its rotation and mirroring applied),
// as 8-bit RGBA. A picture that declares more than maxPixels is refused before
// anything is decoded. Returns a null image and sets *error on failure.
QImage decodeHeif(const QString &path, QString *error = nullptr, qint64 maxPixels = kMaxDecodePixels);
