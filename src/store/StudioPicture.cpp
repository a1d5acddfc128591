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

Result<QImage> readStudioPicture(const QString &path, QSize cover)
{
    if (path.isEmpty())
        return Failure { QStringLiteral("no picture chosen") };
    // Through the one bounded reader of outside pictures (HEIF included);
    // twice the box's longer side covers it from a picture up to 2:1.
    const int side = cover.isValid() ? 2 * std::max(cover.width(), cover.height()) : 0;
    Result<QImage> image = outsidepicture::readOutsidePicture(path, side);
    if (image)
        *image = coverScaled(*image, cover);
    return image;
}

} // namespace studiopicture
