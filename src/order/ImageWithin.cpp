/*
 * Reads a scaled picture, null for an empty path or any read failure.
 */
#include "ImageWithin.h"

#include "store/OutsidePicture.h"

namespace imagewithin {

QImage readImageWithin(const QString &path, QSize most)
{
    if (path.isEmpty())
        return {};
    return outsidepicture::readOutsidePictureWithin(path, most).valueOr(QImage());
}

} // namespace imagewithin
