/*
 * Hands the product drawings their pictures: photo display copies by their stored path, and frame
 * swatches by file name inside the frames folder. Both are read through the shared image cache,
 * which is held by reference.
 */
#include "DesignImages.h"

#include "model/FrameStyle.h"
#include "model/ImageItem.h"
#include "store/ImageCache.h"

#include <QDir>

DesignImages::DesignImages(ImageCache &cache, QString framesFolder)
    : m_cache(cache)
    , m_framesFolder(std::move(framesFolder))
{
}

QImage DesignImages::displayImage(const ImageItem *item) const
{
    if (!item || item->displayPath.isEmpty())
        return {};
    return m_cache.image(item->displayPath);
}

QImage DesignImages::swatchImage(const FrameStyle &frame) const
{
    const std::optional<QString> file = swatchFile(m_framesFolder, frame.swatchPath);
    return file ? m_cache.image(*file) : QImage();
}

std::optional<QString> DesignImages::swatchFile(const QString &framesFolder, const QString &swatchPath)
{
    // Section -1 keeps only the text after the last slash, so "a/b/oak.png" gives "oak.png" and
    // any folders in the stored path are dropped.
    const QString name = swatchPath.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return QDir(framesFolder).filePath(name);
}
