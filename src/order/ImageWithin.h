#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace imagewithin {

// The picture in the file, scaled down while reading to fit within most
// pixels (proportions kept, never enlarged); a null image when the path is
// empty or the file cannot be read as an image (see OutsidePicture.h). A PDF
// document gives the picture drawn from it when it was imported.
QImage readImageWithin(const QString &path, QSize most);

} // namespace imagewithin
