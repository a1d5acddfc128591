#include "StudioPicture.h"

#include "ImageDecode.h"
#include "OutsidePicture.h"

#include <algorithm>

namespace {

// Scaled down to just cover the box; never enlarged.
QImage coverScaled(const QImage &image, QSize cover)
{
    if (image.isNull() || !cover.isValid())
        return image;
    const QSize size = image.size().scaled(cover, Qt::KeepAspectRatioByExpanding);
    if (size.width() >= image.width())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

namespace studiopicture {

QImage readStudioPicture(const QString &path, QSize cover, QString *error)
{
    if (path.isEmpty())
        return {};
    // Through the one bounded reader of outside pictures (HEIF included);
    // twice the box's longer side covers it from a picture up to 2:1.
    const int side = cover.isValid() ? 2 * std::max(cover.width(), cover.height()) : 0;
    return coverScaled(outsidepicture::readOutsidePicture(path, side, error), cover);
}

} // namespace studiopicture
