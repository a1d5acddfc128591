#include "ImageWithin.h"

#include "store/OutsidePicture.h"

QImage readImageWithin(const QString &path, QSize most)
{
    if (path.isEmpty())
        return {};
    return readOutsidePictureWithin(path, most).valueOr(QImage());
}
