/*
 * Checks the slidepainting functions by painting into off-screen images and testing pixel colours.
 * Each scene is drawn through paint() onto a magenta canvas, so any area the painter skips fails
 * the black, white and coral tests. Regions are then judged by counting pixels that pass a colour
 * predicate, not by exact comparison, which leaves room for antialiasing. The cases cover fitting
 * geometry, the dissolve, the welcome and notice slides, loading of intro pictures and the
 * layering of a whole show frame.
 */
#include "show/SlidePainting.h"

#include "platform/Palette.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Magenta matches none of isWhite, isCoral or isBlack, so a pixel left unpainted is caught by
// every check below.
QImage canvas(const QSize &size = QSize(640, 360))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta); // anything not painted shows
    return image;
}

QImage solid(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Runs paintFn on a fresh canvas and passes the size as QSizeF, the type the painting functions
// take.
template <typename Paint> QImage paint(const QSize &size, Paint paintFn)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    paintFn(painter, QSizeF(size));
    // Ends the painter explicitly so all drawing is finished before the image leaves the function.
    painter.end();
    return image;
}

// Both bounds are inclusive, and QRect's right() and bottom() are left + width - 1 and top +
// height - 1, so QRect(0, 0, pad, h) covers exactly pad columns.
int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return n;
}

bool isWhite(QColor c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

// Accepts a band of tones instead of one exact colour, so edge pixels softened by antialiasing
// still count.
bool isCoral(QColor c)
{
    return c.red() > 200 && c.green() > 100 && c.green() < 150 && c.blue() > 70 && c.blue() < 110;
}

bool isBlack(QColor c)
{
    // Allows a few levels above zero for rounding in blended pixels.
    return c.red() < 8 && c.green() < 8 && c.blue() < 8;
}

} // namespace

TEST(SlidePainting, FitsPicturesCentredInTheArea)
{
    struct Case
    {
        QSizeF image, area;
        QRectF fit;
    };
    // Each case fits the picture by the smaller scale and centres it. For 400x300 in 200x100 the
    // scale is min(0.5, 1/3) = 1/3, giving 133.33x100 at x = (200 - 133.33) / 2 = 33.33. For
    // 1000x100 in 200x200 the scale is 0.2, giving 200x20 at y = 90. A zero-width picture yields
    // an empty rect.
    const Case cases[] = {
        { { 400, 300 }, { 200, 100 }, { 33.333333333333336, 0, 133.33333333333334, 100 } },
        { { 300, 400 }, { 300, 400 }, { 0, 0, 300, 400 } },
        { { 1000, 100 }, { 200, 200 }, { 0, 90, 200, 20 } },
        { { 0, 100 }, { 200, 200 }, {} },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(slidepainting::fitRect(c.image, c.area), c.fit);
    }
    // The 1600 square fits 1920x1080 at 1080x1080 logical pixels. With a ratio of 2.0 it is stored
    // at 2160 physical pixels and still reports 1080 as its device-independent size.
    const QImage prepared = slidepainting::fitted(solid({ 1600, 1600 }, Qt::red), QSizeF(1920, 1080), 2.0);
    EXPECT_EQ(prepared.size(), QSize(2160, 2160));
    EXPECT_EQ(prepared.deviceIndependentSize(), QSizeF(1080, 1080));
}

TEST(SlidePainting, DissolvesTheNewPhotoOverTheOld)
{
    const QSize size(400, 200);
    // Old: a wide red photo filling the width; new: a square blue one.
    const QImage from = slidepainting::fitted(solid({ 800, 200 }, Qt::red), QSizeF(size));
    // The 100x100 photo becomes 200x200 spanning x 100..300, so the centre lies on it and side
    // (20, 100) lies beside it.
    const QImage to = slidepainting::fitted(solid({ 100, 100 }, Qt::blue), QSizeF(size));
    const QPoint centre(200, 100), side(20, 100);
    for (const double progress : { 0.0, 0.5, 1.0 }) {
        SCOPED_TRACE(progress);
        const QImage frame
            = paint(size, [&](QPainter &p, const QSizeF &s) { slidepainting::paintDissolve(p, s, from, to, progress); });
        const QColor mid = frame.pixelColor(centre);
        // At progress p the centre is the old red weighted by 1 - p plus the new blue weighted by
        // p, within 2 levels.
        EXPECT_NEAR(mid.red(), 255 * (1 - progress), 2);
        EXPECT_NEAR(mid.blue(), 255 * progress, 2);
        // Beside the new photo its black ground covers the old one.
        const QColor edge = frame.pixelColor(side);
        EXPECT_NEAR(edge.red(), 255 * (1 - progress), 2);
        // Blue stays 0 at the edge because the new layer contributes black there, not blue.
        EXPECT_EQ(edge.blue(), 0);
    }
    // Above and below the photos: black ground, never the canvas.
    const QImage frame
        = paint(size, [&](QPainter &p, const QSizeF &s) { slidepainting::paintDissolve(p, s, QImage(), QImage(), 0.3); });
    // With null images every pixel must be black, so no magenta canvas shows through anywhere.
    EXPECT_EQ(countPixels(frame, frame.rect(), isBlack), size.width() * size.height());
}

TEST(SlidePainting, WelcomeSlideShowsTheNameOnlyWhenThereIsOne)
{
    const QSize size(960, 540);
    auto slide = [&](const QString &name) {
        return paint(
            size, [&](QPainter &p, const QSizeF &s) { slidepainting::paintWelcomeNameSlide(p, s, name, palette::coral()); });
    };
    const QImage withName = slide("Anna Berg");
    const QImage blank = slide("   ");
    const QImage empty = slide("");
    // Black ground, the coral bar and the wordmark's coral full stop.
    EXPECT_TRUE(isBlack(withName.pixelColor(5, 5)));
    EXPECT_GT(countPixels(withName, withName.rect(), isCoral), 50);
    // The name line adds a lot of white; blanks add none.
    const int whiteWithName = countPixels(withName, withName.rect(), isWhite);
    const int whiteBlank = countPixels(blank, blank.rect(), isWhite);
    EXPECT_GT(whiteWithName, whiteBlank + 2000);
    // A name of only spaces must paint exactly the same frame as an empty one.
    EXPECT_EQ(blank, empty);
    // A very long name still stays inside the padded area.
    const QImage longName = slide(QString(60, QLatin1Char('W')) + " " + QString(60, QLatin1Char('M')));
    // int(0.08 * 540) is 43, and minus 2 for antialiasing gives 41 columns on each side that must
    // hold no white.
    const int pad = int(0.08 * 540) - 2;
    EXPECT_EQ(countPixels(longName, QRect(0, 0, pad, size.height()), isWhite), 0);
    EXPECT_EQ(countPixels(longName, QRect(size.width() - pad, 0, pad, size.height()), isWhite), 0);
}

TEST(SlidePainting, NoticeSlideDrawsTheStruckCameraAndText)
{
    const QSize size(960, 540);
    const QImage notice
        = paint(size, [](QPainter &p, const QSizeF &s) { slidepainting::paintNoPhotoSlide(p, s, palette::coral()); });
    EXPECT_TRUE(isBlack(notice.pixelColor(5, 5)));
    // The strike-through crosses the camera above the middle.
    const QRect icon(480 - 54, 0, 108, 270);
    EXPECT_GT(countPixels(notice, icon, isCoral), 300);
    EXPECT_GT(countPixels(notice, icon, isWhite), 1000);
    // The title below.
    EXPECT_GT(countPixels(notice, QRect(0, 270, 960, 200), isWhite), 2000);
}

TEST(SlidePainting, ImageSlidesShowThePictureOrTheNoticeWithoutOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("welcome.png");
    ASSERT_TRUE(solid({ 300, 300 }, Qt::green).save(path));
    const QSize size(640, 360);
    auto draw = [&](const IntroSlide &slide) {
        return paint(size, [&](QPainter &p, const QSizeF &s) {
            slidepainting::paintIntroSlide(p, s, slide, slidepainting::introPicture(slide));
        });
    };
    IntroSlide image;
    image.kind = IntroSlide::Kind::image;
    image.imageUrl = QUrl::fromLocalFile(path);
    const QImage shown = draw(image);
    // The 300x300 picture fits 640x360 as 360x360 spanning x 140..500, so the centre is green and
    // x = 10 is on the black ground.
    EXPECT_EQ(shown.pixelColor(320, 180), QColor(Qt::green));
    EXPECT_TRUE(isBlack(shown.pixelColor(10, 180))); // beside the square picture

    IntroSlide notice;
    notice.kind = IntroSlide::Kind::notice;
    // The notice slide is the reference: a picture that cannot be read and a slide with no URL
    // must both paint identically to it.
    const QImage expected = draw(notice);
    IntroSlide missing = image;
    missing.imageUrl = QUrl::fromLocalFile(dir.filePath("gone.png"));
    IntroSlide noFile = image;
    noFile.imageUrl.reset();
    EXPECT_EQ(draw(missing), expected);
    EXPECT_EQ(draw(noFile), expected);
}

TEST(SlidePainting, ShowFrameLaysTheIntroCoverOverThePhotos)
{
    const QSize size(320, 180);
    const QImage photo = slidepainting::fitted(solid({ 320, 180 }, Qt::red), QSizeF(size));
    const QImage intro = solid(size, Qt::green);
    // upperOpacity 1 shows the photo fully, and an intro is attached only when introOpacity is
    // positive.
    auto frameWith = [&](double cover, double introOpacity) {
        SlideSequencer::Frame f;
        f.upperOpacity = 1;
        f.coverOpacity = cover;
        if (introOpacity > 0)
            f.intro = IntroSlide {};
        f.introOpacity = introOpacity;
        return paint(size, [&](QPainter &p, const QSizeF &s) { slidepainting::paintShowFrame(p, s, f, photo, photo, intro); });
    };
    // The order of layers follows from these four cases: cover 0 shows the photo, cover 1 gives
    // black, and intro 1 draws green above the full cover.
    EXPECT_EQ(frameWith(0, 0).pixelColor(160, 90), QColor(Qt::red));
    EXPECT_TRUE(isBlack(frameWith(1, 0).pixelColor(160, 90)));
    EXPECT_EQ(frameWith(1, 1).pixelColor(160, 90), QColor(Qt::green));
    const QColor half = frameWith(0.5, 0).pixelColor(160, 90);
    // A half cover over pure red leaves about 128 red.
    EXPECT_NEAR(half.red(), 128, 2);
}
