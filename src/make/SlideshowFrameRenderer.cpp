/*
 * Turns frame numbers into pictures. render maps a frame to its timeline segment and asks picture
 * for each layer's image. It then has the dissolve painter blend at most two of them into the
 * caller's frame. Welcome slides come ready-made in m_intro. Photos are read through m_readPhoto
 * on first use, fitted to the output size and kept in m_cache by photo index. m_segment carries
 * the last segment found from one render call to the next, so frames must come in increasing
 * order, and the cache is trimmed as the first layer's photo index moves on.
 */
#include "SlideshowFrameRenderer.h"

#include "show/SlidePainting.h"
#include "store/OutsidePicture.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {

// A layer at this opacity or less is skipped, so a photo at 0 at the start of its fade in costs no
// decode yet.
constexpr double kVisible = 0.001;

} // namespace

SlideshowFrameRenderer::SlideshowFrameRenderer(
    SlideshowTimeline timeline, QSize size, std::vector<QImage> introImages, std::vector<ImageItem> photos, PhotoReader readPhoto)
    : m_timeline(std::move(timeline))
    , m_size(size)
    , m_intro(std::move(introImages))
    , m_photos(std::move(photos))
    , m_readPhoto(readPhoto ? std::move(readPhoto) : PhotoReader(&SlideshowFrameRenderer::loadPhoto))
{
}

QImage SlideshowFrameRenderer::renderIntro(const IntroSlide &slide, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A size QImage cannot allocate gives a null image, which is passed on as the failure value.
    if (image.isNull())
        return {};
    image.fill(Qt::black);
    QPainter painter(&image);
    slidepainting::paintIntroSlide(painter, QSizeF(size), slide, slidepainting::introPicture(slide));
    return image;
}

QImage SlideshowFrameRenderer::loadPhoto(const QString &path, int largestSide)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return outsidepicture::readOutsidePicture(path, largestSide).valueOr(QImage());
}

QImage SlideshowFrameRenderer::picture(const SlideshowTimeline::Source &src)
{
    if (src.kind == SlideshowTimeline::Source::Kind::intro)
        return src.index >= 0 && std::size_t(src.index) < m_intro.size() ? m_intro[std::size_t(src.index)] : QImage();
    if (src.index < 0 || std::size_t(src.index) >= m_photos.size())
        return {};
    // A photo already fitted is returned as it is, with no second decode.
    if (const auto found = m_cache.find(src.index); found != m_cache.end())
        return found->second;
    const ImageItem &photo = m_photos[std::size_t(src.index)];
    const int largest = std::max(m_size.width(), m_size.height());
    QImage decoded = m_readPhoto(photo.originalPath, largest);
    // When the original cannot be read, the display copy is tried at the same size.
    if (decoded.isNull())
        decoded = m_readPhoto(photo.displayPath, largest);
    if (decoded.isNull())
        return {}; // tried again on the next frame
    QImage prepared = slidepainting::fitted(decoded, QSizeF(m_size));
    m_cache[src.index] = prepared;
    return prepared;
}

void SlideshowFrameRenderer::render(std::int64_t n, QImage &frame)
{
    // For example, n = 45 gives t = 1.5 s.
    const double t = double(n) / SlideshowTimeline::fps;
    // Searching on from the last segment found keeps each lookup short, and it relies on frames
    // coming in increasing order.
    m_segment = m_timeline.segmentAt(t, m_segment);
    const SlideshowTimeline::Segment &segment = m_timeline.segments[m_segment];
    const double f = m_timeline.fraction(m_segment, t);

    // At most two layers: the lower one at full strength, the upper fading in
    // over it (or over black).
    QImage lower, upper;
    double upperOpacity = 0;
    for (const SlideshowTimeline::Layer &layer : segment.layers) {
        const double opacity = SlideshowTimeline::opacity(layer, f);
        if (opacity <= kVisible)
            continue;
        QImage image = picture(layer.src);
        if (image.isNull())
            continue;
        // Each later visible layer becomes the upper one and pushes the previous upper down. In a
        // crossfade at f = 0.5, photo i−1 (opacity 1) ends as lower and photo i as upper at 0.5. A
        // single visible layer leaves lower null, so it fades over black.
        if (!upper.isNull())
            lower = upper;
        upper = std::move(image);
        upperOpacity = opacity;
    }
    QPainter painter(&frame);
    slidepainting::paintDissolve(painter, QSizeF(m_size), lower, upper, upperOpacity);
    painter.end();

    if (!segment.layers.empty() && segment.layers.front().src.kind == SlideshowTimeline::Source::Kind::photo) {
        const int first = segment.layers.front().src.index;
        // Photos two or more places below the first layer's index are dropped: at first = 5,
        // entries 0 to 3 go and 4 and 5 stay.
        std::erase_if(m_cache, [first](const auto &entry) { return entry.first < first - 1; });
    }
}
