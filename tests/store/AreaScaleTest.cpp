/*
 * Tests AreaScale, which shrinks an RGB32 image by averaging the source area under each output
 * pixel. One test checks exact means on a tiny image and the inputs it refuses. The other compares
 * a large odd-ratio shrink with Qt's smooth scaling and checks that a repeat call reuses the
 * output buffer.
 */
#include "AreaScale.h"
#include "JpegFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace fixtures;

TEST(AreaScale, EachOutputPixelIsTheMeanOfTheAreaItCovers)
{
    // Two by one source pixels per output pixel, in a 4 x 2 image.
    QImage source(4, 2, QImage::Format_RGB32);
    const QRgb values[2][4] = {{qRgb(0, 0, 0), qRgb(200, 100, 50), qRgb(10, 20, 30), qRgb(30, 40, 50)},
                               {qRgb(100, 50, 250), qRgb(0, 0, 0), qRgb(50, 60, 70), qRgb(70, 80, 90)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, values[y][x]);
    AreaScale scale;
    const QImage half = scale.scaled(source, {2, 1});
    ASSERT_EQ(half.size(), QSize(2, 1));
    EXPECT_EQ(half.pixel(0, 0), qRgb(75, 38, 75)); // 300/4, 150/4 rounded up, 300/4
    // Right half: reds 10+30+50+70 = 160, greens 200 and blues 240. Dividing each by the four
    // pixels gives 40, 50 and 60.
    EXPECT_EQ(half.pixel(1, 0), qRgb(40, 50, 60));
    // Growing or other formats are not its job.
    EXPECT_TRUE(scale.scaled(source, {5, 2}).isNull());
    EXPECT_TRUE(scale.scaled(source.convertToFormat(QImage::Format_RGB888), {2, 1}).isNull());
}

TEST(AreaScale, OddRatiosMatchQtsSmoothScaleAndMemoryIsReused)
{
    const QImage photo = markedImage({3000, 2000}).convertToFormat(QImage::Format_RGB32);
    AreaScale scale;
    const QImage ours = scale.scaled(photo, {2560, 1707});
    const QImage qt = photo.scaled(2560, 1707, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(ours.size(), qt.size());
    EXPECT_EQ(redCorner(ours), QStringLiteral("TL"));
    qint64 difference = 0;
    for (int y = 0; y < ours.height(); y += 7) {
        for (int x = 0; x < ours.width(); x += 7) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = qt.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    // Pixels are sampled every seventh row and column, so the count is each side divided by 7 and
    // rounded up (244 by 366 here), times three channels. The mean channel difference must stay
    // under 2.
    const qint64 samples = qint64((ours.height() + 6) / 7) * ((ours.width() + 6) / 7) * 3;
    EXPECT_LT(double(difference) / double(samples), 2.0);
    const uchar *memory = ours.constBits();
    EXPECT_EQ(scale.scaled(photo, {2560, 1707}).constBits(), memory);
}
