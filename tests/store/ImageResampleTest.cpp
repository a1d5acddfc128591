#include "store/ImageResample.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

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
    imageresample::downscaleArea(source, out, scratch);
    return out;
}

// The exact mean of the source area each output pixel covers, in doubles.
double exactMean(const QImage &source, int outW, int outH, int x, int y, int channel)
{
    const double rx = double(source.width()) / outW;
    const double ry = double(source.height()) / outH;
    double sum = 0;
    for (int sy = int(std::floor(y * ry)); sy < std::min(source.height(), int(std::ceil((y + 1) * ry))); ++sy) {
        const double hy = std::min((y + 1) * ry, sy + 1.0) - std::max(y * ry, double(sy));
        for (int sx = int(std::floor(x * rx)); sx < std::min(source.width(), int(std::ceil((x + 1) * rx))); ++sx) {
            const double hx = std::min((x + 1) * rx, sx + 1.0) - std::max(x * rx, double(sx));
            const QRgb p = source.pixel(sx, sy);
            const int v = channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
            sum += std::max(0.0, hx) * std::max(0.0, hy) * v;
        }
    }
    return sum / (rx * ry);
}

// Rows handed over from one row of memory, overwritten for each row asked,
// as the JPEG decoder does; a row asked twice or out of order fails.
struct OneRowSource
{
    const QImage *image;
    std::vector<uchar> row;
    int last = -1;
    bool inOrder = true;

    static const uchar *next(void *context, int y)
    {
        auto *self = static_cast<OneRowSource *>(context);
        self->inOrder = self->inOrder && y == self->last + 1;
        self->last = y;
        std::copy_n(self->image->constScanLine(y), self->row.size(), self->row.begin());
        return self->row.data();
    }
};

} // namespace

// Every output channel is the exact area mean rounded (within 0.6 of it), at
// the import's ratios and at others, through the AVX2 code (where the
// processor has it) and the portable one, with rows streamed from one row of
// memory.
TEST(ImageResample, MatchesTheExactAreaMean)
{
    std::mt19937 random(7);
    struct Case
    {
        int inW, inH, outW, outH;
    };
    for (const Case &c : { Case { 300, 200, 256, 171 }, Case { 256, 171, 48, 32 }, Case { 401, 97, 13, 7 },
             Case { 33, 35, 32, 17 }, Case { 1000, 3, 333, 1 }, Case { 5, 800, 2, 3 } }) {
        QImage source(c.inW, c.inH, QImage::Format_RGB32);
        for (int y = 0; y < c.inH; ++y)
            for (int x = 0; x < c.inW; ++x)
                source.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), (x * 255 / c.inW + y) % 256));
        for (const bool avx2 : { true, false }) {
            ResampleScratch scratch;
            scratch.allowAvx2 = avx2;
            OneRowSource rows { &source, std::vector<uchar>(std::size_t(c.inW) * 4) };
            QImage out(c.outW, c.outH, QImage::Format_RGB32);
            imageresample::downscaleArea(RowSource { OneRowSource::next, &rows, c.inW, c.inH }, out, scratch);
            EXPECT_TRUE(rows.inOrder);
            for (int y = 0; y < c.outH; ++y)
                for (int x = 0; x < c.outW; ++x)
                    for (int channel = 0; channel < 3; ++channel) {
                        const QRgb p = out.pixel(x, y);
                        const int got = channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
                        ASSERT_LE(std::abs(got - exactMean(source, c.outW, c.outH, x, y, channel)), 0.6)
                            << c.inW << "x" << c.inH << " -> " << c.outW << "x" << c.outH << " at " << x << "," << y
                            << " channel " << channel << (avx2 ? "" : " (portable)");
                    }
        }
    }
}

// A flat colour stays exactly that colour at every ratio, edges included.
TEST(ImageResample, FlatColourStaysExact)
{
    const QRgb colour = qRgb(255, 1, 128);
    struct Case
    {
        int inW, inH, outW, outH;
    };
    for (const Case &c : { Case { 3000, 2000, 2560, 1707 }, Case { 2560, 1707, 480, 320 }, Case { 7, 5, 3, 2 },
             Case { 10, 10, 10, 10 }, Case { 9, 1, 1, 1 } }) {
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
    EXPECT_EQ(qRed(out.pixel(0, 0)), 30); // (0 + 45) / 1.5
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
