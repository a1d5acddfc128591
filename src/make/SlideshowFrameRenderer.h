#pragma once

#include "SlideshowTimeline.h"

#include "model/ImageItem.h"
#include "show/IntroSlide.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// Draws the frames of the video, one after another, with the show's slide
// painters: a welcome slide or photo fading over black, or one photo
// dissolving into the next. Photos are decoded at the output size when first
// needed and dropped once the show has moved two places past them.
class SlideshowFrameRenderer
{
public:
    // Decodes a photo file as loadPhoto does, which it is unless replaced
    // (tests hold a read with it).
    using PhotoReader = std::function<QImage(const QString &path, int largestSide)>;

    SlideshowFrameRenderer(SlideshowTimeline timeline, QSize size, std::vector<QImage> introImages, std::vector<ImageItem> photos,
        PhotoReader readPhoto = {});

    // A welcome slide drawn over the whole frame; null when it cannot be had.
    static QImage renderIntro(const IntroSlide &slide, QSize size);
    // A photo file decoded with its orientation applied, its longer side at
    // most largestSide; null when there is no such file or it does not decode.
    static QImage loadPhoto(const QString &path, int largestSide);

    // Draws frame n (at n / 30 s) into frame, a 32-bit image of the output
    // size. Frames are drawn in increasing order.
    void render(std::int64_t n, QImage &frame);

    const SlideshowTimeline &timeline() const { return m_timeline; }
    // Photos held in the cache now.
    std::size_t cachedPhotos() const { return m_cache.size(); }

private:
    // The picture of a layer, fitted to the frame; null when it cannot be had.
    QImage picture(const SlideshowTimeline::Source &src);

    SlideshowTimeline m_timeline;
    QSize m_size;
    std::vector<QImage> m_intro;
    std::vector<ImageItem> m_photos;
    PhotoReader m_readPhoto;
    std::map<int, QImage> m_cache;
    std::size_t m_segment = 0;
};
