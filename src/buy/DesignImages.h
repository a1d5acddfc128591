#pragma once

#include <QImage>
#include <QString>

#include <optional>

class ImageCache;
struct FrameStyle;
struct ImageItem;

// Where the product drawings get their pictures: photos from their display
// copies and frame swatches from the frames folder, both through the shared
// image cache (a file is read only on a miss; an unreadable one gives a null
// image and is not cached).
class DesignImages
{
public:
    DesignImages(ImageCache &cache, QString framesFolder);

    // The photo's display copy; null without a photo.
    QImage displayImage(const ImageItem *item) const;
    // The frame's swatch, read by its file name from the frames folder.
    QImage swatchImage(const FrameStyle &frame) const;

    // The swatch file of a stored swatch path: only its last path component
    // counts, inside framesFolder. None for an empty name, "." or "..".
    static std::optional<QString> swatchFile(const QString &framesFolder, const QString &swatchPath);

private:
    ImageCache &m_cache;
    QString m_framesFolder;
};
