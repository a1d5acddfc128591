#include "ImageResample.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

namespace {

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage scaled(const QImage &source, int w, int h)
{
    ResampleScratch scratch;
    QImage out(w, h, QImage::Format_RGB32);
    downscaleArea(source, out, scratch);
    return out;
}

} // namespace

// A flat colour stays exactly that colour at every ratio, edges included.
TEST(ImageResample, FlatColourStaysExact)
{
    const QRgb colour = qRgb(255, 1, 128);
    struct Case
    {
        int inW, inH, outW, outH;
    };
    for (const Case &c : {Case{3000, 2000, 2560, 1707}, Case{2560, 1707, 480, 320}, Case{7, 5, 3, 2},
                          Case{10, 10, 10, 10}, Case{9, 1, 1, 1}}) {
        const QImage out = scaled(filled(c.inW, c.inH, colour), c.outW, c.outH);
        for (int y = 0; y < c.outH; ++y)
            for (int x = 0; x < c.outW; ++x)
                ASSERT_EQ(out.pixel(x, y) & 0xFFFFFF, colour & 0xFFFFFF)
                    << c.inW << "x" << c.inH << " -> " << c.outW << "x" << c.outH << " at " << x << "," << y;
    }
}

// Each output pixel is the mean of the area it covers: columns 0..2 of a
// 1-pixel-wide stripe pattern at 3:2 give (a + b/2) / 1.5 and (b/2 + c) / 1.5.
TEST(ImageResample, OutputIsTheMeanOfTheCoveredArea)
{
    QImage source(3, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, qRgb(90, 90, 90));
    source.setPixel(2, 0, qRgb(210, 210, 210));
    const QImage out = scaled(source, 2, 1);
    EXPECT_EQ(qRed(out.pixel(0, 0)), 30);  // (0 + 45) / 1.5
    EXPECT_EQ(qRed(out.pixel(1, 0)), 170); // (45 + 210) / 1.5

    // A fine checkerboard halved is its grey; no pixel strays.
    QImage board(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage half = scaled(board, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_LE(std::abs(qGreen(half.pixel(x, y)) - 128), 1) << x << "," << y;
}
