/*
 * Checks that SlideshowFrameRenderer turns frame numbers into images: the welcome slide's fade,
 * the black pause, photo crossfades, scaling to full height between black bars, falling back from
 * a missing original to its display copy and then to black, and keeping at most three photos
 * cached. Each test writes solid-colour PNGs into a temporary directory, builds a
 * SlideshowTimeline and samples pixels of frames rendered through the frames helper. Frame numbers
 * map to times at 30 per second, as the times in the comments imply, so frame 36 is 1.2 s.
 */
#include "make/SlideshowFrameRenderer.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Frame size for every render; 160, 90 is its centre pixel.
const QSize kSize(320, 180);

// A failed save fails the calling test through EXPECT_TRUE, but the path is still returned, so the
// renderer then meets a missing file.
QString writePhoto(const QTemporaryDir &dir, const QString &name, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// An empty display path leaves the item with no display copy to fall back on.
ImageItem photo(const QString &original, const QString &display = {})
{
    ImageItem item;
    item.originalPath = original;
    item.displayPath = display;
    return item;
}

// Reference frame for whole-image comparisons such as the pure black pause.
QImage solid(QColor colour)
{
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Frames from a renderer at the times asked, in order.
std::vector<QImage> frames(SlideshowFrameRenderer &renderer, const std::vector<std::int64_t> &numbers)
{
    std::vector<QImage> out;
    for (const std::int64_t n : numbers) {
        // A fresh image per frame, so no frame can inherit pixels from the one before.
        QImage frame(kSize, QImage::Format_RGB32);
        renderer.render(n, frame);
        out.push_back(frame);
    }
    return out;
}

TEST(SlideshowFrameRenderer, WelcomeFadeBlackPauseAndPhotos)
{
    QTemporaryDir dir;
    const QString red = writePhoto(dir, "red.png", QSize(1600, 900), Qt::red);
    // 60 by 90 scaled to the full 180 rows becomes 120 wide, centred at x 100 to 220, which leaves
    // x 20 in a black bar.
    const QString portrait = writePhoto(dir, "blue.png", QSize(60, 90), Qt::blue); // smaller than the frame
    // One slide held 0.3 s, fades of 0.2 s, photo holds 0.3 s: the pause runs 0.7 to 1.7 s.
    const auto timeline = SlideshowTimeline::build({ 0.3 }, 2, 0.2, 0.3);
    SlideshowFrameRenderer renderer(timeline, kSize, { solid(Qt::white) }, { photo(red), photo(portrait) });
    // At 30 fps: 0.1 s in the slide fade, 0.5 s in its hold, 1.2 s in the pause, 2.0 s on red, 2.3
    // s mid crossfade, 2.5 s on the portrait.
    const auto f = frames(renderer, { 3, 15, 36, 60, 69, 75 });

    EXPECT_NEAR(f[0].pixelColor(160, 90).red(), 128, 1) << "half way into the slide's fade in";
    EXPECT_EQ(f[1].pixelColor(160, 90), QColor(Qt::white));
    EXPECT_EQ(f[2], solid(Qt::black)) << "the black second is pure black";
    // A corner pixel shows the 1600 by 900 photo fills the whole 16:9 frame.
    EXPECT_EQ(f[3].pixelColor(5, 5), QColor(Qt::red));
    // Half way through the crossfade: blue at half over red in the middle.
    EXPECT_NEAR(f[4].pixelColor(160, 90).blue(), 128, 1);
    EXPECT_NEAR(f[4].pixelColor(160, 90).red(), 127, 1);
    // The portrait is drawn full height, scaled up, between black bars.
    EXPECT_EQ(f[5].pixelColor(160, 2), QColor(Qt::blue));
    EXPECT_EQ(f[5].pixelColor(160, 177), QColor(Qt::blue));
    EXPECT_EQ(f[5].pixelColor(20, 90), QColor(Qt::black));
    // Loading both photos and the slide image may cache three at once, never more.
    EXPECT_LE(renderer.cachedPhotos(), 3u);
}

TEST(SlideshowFrameRenderer, NameSlideFillsTheVideoFrame)
{
    IntroSlide slide;
    slide.kind = IntroSlide::Kind::name;
    slide.name = QStringLiteral("Ada Lovelace");
    const QImage image = SlideshowFrameRenderer::renderIntro(slide, QSize(1920, 1080));
    ASSERT_EQ(image.size(), QSize(1920, 1080));
    // Setting this variable to a directory keeps the rendered slide there for inspection.
    if (qEnvironmentVariableIsSet("KESTOVA_KEEP_FRAMES"))
        image.save(qEnvironmentVariable("KESTOVA_KEEP_FRAMES") + QStringLiteral("/name-slide.png"));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
    // The welcome text lies around the middle; the wordmark near the bottom.
    const auto lit = [&image](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = 0; x < image.width(); x += 2)
                count += qGray(image.pixel(x, y)) > 128;
        return count;
    };
    EXPECT_GT(lit(300, 780), 1000);
    EXPECT_GT(lit(960, 1080), 50);
}

TEST(SlideshowFrameRenderer, MissingFilesFallBackToDisplayCopyThenBlack)
{
    QTemporaryDir dir;
    const QString red = writePhoto(dir, "red.png", QSize(320, 180), Qt::red);
    const QString green = writePhoto(dir, "green.png", QSize(320, 180), Qt::green);
    // Index 2, the missing file; at 30 fps frame 10 is 0.33 s, 33 is 1.1 s, 39 is 1.3 s and 50 is
    // 1.67 s, after the timeline ends at 1.5 s.
    const auto timeline = SlideshowTimeline::build({}, 3, 0.2, 0.3); // photo 2: crossfade 1.0-1.2, hold 1.2-1.5
    SlideshowFrameRenderer renderer(
        timeline, kSize, {}, { photo(dir.filePath("moved.jpg"), red), photo(green), photo("/gone.jpg") });
    const auto f = frames(renderer, { 10, 33, 39, 50 });
    EXPECT_EQ(f[0].pixelColor(5, 5), QColor(Qt::red)) << "drawn from the display copy";
    EXPECT_EQ(f[1].pixelColor(5, 5), QColor(Qt::green)) << "only the previous photo during the crossfade";
    EXPECT_EQ(f[2], solid(Qt::black)) << "a photo with neither file shows black in its hold";
    EXPECT_EQ(f[3], solid(Qt::black)) << "times past the end stay on the last hold";
}

TEST(SlideshowFrameRenderer, PhotosTwoPlacesBackAreDropped)
{
    QTemporaryDir dir;
    std::vector<ImageItem> photos;
    for (int i = 0; i < 6; ++i)
        photos.push_back(photo(writePhoto(dir, QStringLiteral("p%1.png").arg(i), QSize(64, 36), Qt::gray)));
    const auto timeline = SlideshowTimeline::build({}, 6, 0.1, 0.3);
    SlideshowFrameRenderer renderer(timeline, kSize, {}, photos);
    QImage frame(kSize, QImage::Format_RGB32);
    std::size_t most = 0;
    // Renders every frame of the show in order and records the largest cache size seen.
    for (std::int64_t n = 0; n < SlideshowTimeline::frameCount(timeline.totalLength); ++n) {
        renderer.render(n, frame);
        most = std::max(most, renderer.cachedPhotos());
    }
    // Equal rather than at most, so the cache is shown to reach three and stop there.
    EXPECT_EQ(most, 3u);
}

} // namespace
