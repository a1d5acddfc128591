#pragma once

#include "model/Result.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace studiopicture {

// Reads a picture the photographer chose for the studio (a welcome slide, a
// room photo): JPEG, PNG or HEIC, upright, refused before decoding when it
// declares more pixels than kMaxDecodePixels. With a valid `cover` size it is
// decoded (or scaled) down to the smallest size that still covers it, for
// thumbnails. A failure when the file cannot be read.
Result<QImage> readStudioPicture(const QString &path, QSize cover = QSize());

} // namespace studiopicture
