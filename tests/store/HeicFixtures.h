#pragma once

#include <QImage>
#include <QString>

// Writes `image` as a HEIC file (HEVC through libheif's encoder), so the tests
// make their HEIC pictures themselves. False when no encoder is at hand.
bool writeHeic(const QImage &image, const QString &path, int quality = 90);

// A picture with four quadrants of clear colours: red, green / blue, white.
QImage quadrantPicture(int width, int height);
