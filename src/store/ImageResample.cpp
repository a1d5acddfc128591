#include "ImageResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

namespace {

// For each of `out` output positions over `in` source positions: the first
// source position, the number of positions and their weights (the share of
// each source position in the output's span, summing to one), `span` slots
// per output. Returns the span.
int areaWeights(int in, int out, std::vector<int> &first, std::vector<int> &count, std::vector<float> &weights)
{
    const double ratio = double(in) / out;
    const int span = int(std::ceil(ratio)) + 1;
    first.assign(std::size_t(out), 0);
    count.assign(std::size_t(out), 0);
    weights.assign(std::size_t(out) * std::size_t(span), 0.0f);
    for (int i = 0; i < out; ++i) {
        const double start = i * ratio;
        const double end = std::min(double(in), (i + 1) * ratio);
        const int from = std::min(in - 1, int(std::floor(start)));
        const int to = std::min(in, std::max(from + 1, int(std::ceil(end - 1e-9))));
        float *w = weights.data() + std::size_t(i) * std::size_t(span);
        for (int j = from; j < to; ++j) {
            const double overlap = std::min(end, double(j + 1)) - std::max(start, double(j));
            w[j - from] = float(std::max(0.0, overlap) / (end - start));
        }
        first[std::size_t(i)] = from;
        count[std::size_t(i)] = to - from;
    }
    return span;
}

// One output row from the vertical sums of a source row; `Span` slots per
// pixel (0: `span` given at run time).
template<int Span>
void horizontalPass(const float *sums, const ResampleScratch &scratch, int outW, uchar *out, int span = Span)
{
    const float *wx = scratch.columnWeights.data();
    for (int x = 0; x < outW; ++x, out += 4, wx += span) {
        const float *px = sums + std::size_t(scratch.columnFirst[std::size_t(x)]) * 4;
        __m128 acc = _mm_set1_ps(0.5f); // truncation below then rounds to nearest
        for (int k = 0; k < (Span ? Span : span); ++k, px += 4)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(px), _mm_set1_ps(wx[k])));
        __m128i value = _mm_cvttps_epi32(acc);
        value = _mm_packs_epi32(value, value);
        value = _mm_packus_epi16(value, value); // clamped to 0..255
        const int packed = _mm_cvtsi128_si32(value);
        std::memcpy(out, &packed, 4);
    }
}

} // namespace

// Built twice: for processors with AVX2 (wider vertical sums) and for any other.
__attribute__((target_clones("avx2", "default"))) void downscaleArea(const RowSource &source, QImage &target,
                                                                     ResampleScratch &scratch)
{
    const int inW = source.width;
    const int inH = source.height;
    const int outW = target.width();
    const int outH = target.height();
    const std::size_t inValues = std::size_t(inW) * 4;

    const int colSpan = areaWeights(inW, outW, scratch.columnFirst, scratch.columnCount, scratch.columnWeights);
    const int rowSpan = areaWeights(inH, outH, scratch.rowFirst, scratch.rowCount, scratch.rowWeights);
    // Zeros past the row for the spans of the last columns.
    scratch.row.assign(inValues + std::size_t(colSpan) * 4, 0.0f);
    float *sums = scratch.row.data();

    for (int y = 0; y < outH; ++y) {
        // Vertical: the weighted sum of the source rows this output row covers.
        const float *wy = scratch.rowWeights.data() + std::size_t(y) * std::size_t(rowSpan);
        const int firstRow = scratch.rowFirst[std::size_t(y)];
        const int rows = scratch.rowCount[std::size_t(y)];
        {
            const uchar *src = source.row(source.context, firstRow);
            const float w = wy[0];
            for (std::size_t i = 0; i < inValues; ++i)
                sums[i] = float(src[i]) * w;
        }
        for (int k = 1; k < rows; ++k) {
            const uchar *src = source.row(source.context, firstRow + k);
            const float w = wy[k];
            for (std::size_t i = 0; i < inValues; ++i)
                sums[i] += float(src[i]) * w;
        }

        // Horizontal: the weighted sum of the columns each output pixel
        // covers, the four channels of a pixel at once. Every pixel takes
        // the whole span (the slots past its columns weigh nothing), so the
        // loop runs the same way each time.
        uchar *out = target.scanLine(y);
        switch (colSpan) {
        case 2: horizontalPass<2>(sums, scratch, outW, out); break;
        case 3: horizontalPass<3>(sums, scratch, outW, out); break;
        default: horizontalPass<0>(sums, scratch, outW, out, colSpan); break;
        }
    }
}

void downscaleArea(const QImage &source, QImage &target, ResampleScratch &scratch)
{
    const RowSource rows{[](void *image, int y) { return static_cast<const QImage *>(image)->constScanLine(y); },
                         const_cast<QImage *>(&source), source.width(), source.height()};
    downscaleArea(rows, target, scratch);
}
