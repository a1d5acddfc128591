#pragma once

#include "model/Result.h"

#include <QImage>
#include <QSize>
#include <QString>

// The one reader of pictures that come from outside the program: room photos
// and their thumbnails, the logo, welcome slides, frame swatches, album
// textures and the pictures of the cart and the order document. Each goes
// through the photo import's decoder with the import's limits: the pixel
// count its header declares is checked before anything is allocated for the
// pixels, the JPEG decoder's own memory is capped, and the picture is decoded
// straight to the size asked for (see ImageDecode.h). Only regular files are
// read, and opening one never blocks. Only JPEG, PNG and HEIF pictures are
// read, each told by its first bytes and decoded as that format alone: a HEIF
// picture (HEIC) is decoded whole through libheif, within the same declared
// pixel count, and then scaled. Any other file (an SVG, which could open any
// file it names, a TIFF, a WebP) cannot be read. A picture refused by these
// limits is one that cannot be read: a failure. Safe on any thread.

// A PDF (a logo) is never drawn here: its picture is the one drawn once when
// it was imported and kept beside it (pdfPicturePath), and a PDF without
// one cannot be read.

namespace outsidepicture {

// The picture, its longer side at most maxPixelSize (0: as large as it is),
// upright.
Result<QImage> readOutsidePicture(const QString &path, int maxPixelSize = 0);

// The picture fitted within most (proportions kept, never enlarged).
Result<QImage> readOutsidePictureWithin(const QString &path, QSize most);

// Whether the regular file at path starts as a PDF document does; never
// blocks (see RegularFile.h).
bool isPdfDocument(const QString &path);
// Where the picture drawn from the PDF at path is kept: beside it, its name
// followed by ".png".
QString pdfPicturePath(const QString &pdfPath);

} // namespace outsidepicture
