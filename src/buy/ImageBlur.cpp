/*
 * Approximates a Gaussian blur with three box blurs in turn. Each box blur runs along every row
 * and then down every column of a premultiplied ARGB32 image, changing it in place. Each line is
 * first copied into a scratch buffer and averaged from that copy, so the running sums read only
 * pixels this step has not yet written.
 */
#include "ImageBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Box widths whose three passes approximate a Gaussian of sigma.
std::array<int, 3> boxWidths(double sigma)
{
    // A box of width w has variance (w²−1)/12, so three equal boxes match sigma² at this width; it
    // is rounded down to an odd width so that each box centres on a pixel.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // The first m boxes take the lower width and the rest the upper, with m chosen so the total
    // variance comes nearest sigma². For sigma 2: ideal ≈ 3.6, lower 3, m = round(−24/−16) =
    // round(1.5) = 2, giving widths 3, 3, 5.
    const double m = std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0));
    std::array<int, 3> out {};
    for (int i = 0; i < 3; ++i)
        out[static_cast<size_t>(i)] = i < m ? lower : upper;
    return out;
}

// One box pass of half-width r over n contiguous pixels of src, written to dst
// spaced stride apart; pixels beyond the ends count as transparent.
void boxLine(const uint32_t *src, uint32_t *dst, int n, int stride, int r)
{
    const int width = 2 * r + 1;
    std::array<uint32_t, 4> sum {};
    auto add = [&](uint32_t px, int sign) {
        for (int c = 0; c < 4; ++c)
            sum[static_cast<size_t>(c)] += static_cast<uint32_t>(sign) * ((px >> (8 * c)) & 0xFF);
    };
    // The window starts holding pixels 0…r; its left half lies before the line and adds nothing.
    for (int i = 0; i <= std::min(r, n - 1); ++i)
        add(src[i], 1);
    for (int i = 0; i < n; ++i) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= ((sum[static_cast<size_t>(c)] + static_cast<uint32_t>(width / 2)) / static_cast<uint32_t>(width)) << (8 * c);
        dst[static_cast<ptrdiff_t>(i) * stride] = out;
        // The window slides: the pixel entering on the right is added, the one leaving on the left
        // is removed.
        const int in = i + r + 1;
        const int outIdx = i - r;
        if (in < n)
            add(src[in], 1);
        if (outIdx >= 0)
            add(src[outIdx], -1);
    }
}

} // namespace

namespace imageblur {

void blurImage(QImage &image, double radius)
{
    // The negated test also turns away a NaN radius.
    if (!(radius > 0) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    auto *bits = reinterpret_cast<uint32_t *>(image.bits());
    std::vector<uint32_t> line(static_cast<size_t>(std::max(w, h)));
    // Sigma is half the radius; a box of width 1 has r 0, would leave the image as it is, and is
    // skipped.
    for (const int box : boxWidths(radius / 2.0)) {
        const int r = (box - 1) / 2;
        if (r <= 0)
            continue;
        for (int y = 0; y < h; ++y) {
            uint32_t *row = bits + static_cast<ptrdiff_t>(y) * stride;
            std::copy(row, row + w, line.begin());
            boxLine(line.data(), row, w, 1, r);
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[static_cast<size_t>(y)] = bits[static_cast<ptrdiff_t>(y) * stride + x];
            // The column result is written back down the column, one row stride apart.
            boxLine(line.data(), bits + x, h, stride, r);
        }
    }
}

} // namespace imageblur
