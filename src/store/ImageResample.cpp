#include "ImageResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>

namespace {

// Fixed point: the weights of one output position sum to exactly
// 1 << kWeightBits, and the horizontal pass keeps kMidBits fractional bits
// of each value for the vertical one, so a flat colour stays exact and the
// rounding errors stay far below one level.
constexpr int kWeightBits = 14;
constexpr int kMidBits = 7;

// For each of `out` output positions over `in` source positions: the first
// source position, the number of positions and their weights (the share of
// each source position in the output's span), `taps` weights per output.
// The taps are a multiple of `step`, the ones past a position's count weigh
// nothing. Returns the taps.
int areaWeights(int in, int out, int step, std::vector<int> &first, std::vector<int> &count, std::vector<qint16> &weights)
{
    const double ratio = double(in) / out;
    const int span = int(std::ceil(ratio)) + 1;
    const int taps = (span + step - 1) / step * step;
    first.assign(std::size_t(out), 0);
    count.assign(std::size_t(out), 0);
    weights.assign(std::size_t(out) * std::size_t(taps), 0);
    for (int i = 0; i < out; ++i) {
        const double start = i * ratio;
        const double end = std::min(double(in), (i + 1) * ratio);
        const int from = std::min(in - 1, int(std::floor(start)));
        const int to = std::min(in, std::max(from + 1, int(std::ceil(end - 1e-9))));
        qint16 *w = weights.data() + std::size_t(i) * std::size_t(taps);
        // Each weight is the step between the rounded running shares, so
        // they sum to exactly one and none is off by more than one unit.
        double share = 0;
        int given = 0;
        for (int j = from; j < to; ++j) {
            const double overlap = std::min(end, double(j + 1)) - std::max(start, double(j));
            share += std::max(0.0, overlap) / (end - start);
            const int upTo
                = j + 1 == to ? 1 << kWeightBits : std::min(1 << kWeightBits, int(std::lround(share * (1 << kWeightBits))));
            w[j - from] = qint16(upTo - given);
            given = upTo;
        }
        first[std::size_t(i)] = from;
        count[std::size_t(i)] = to - from;
    }
    return taps;
}

// Two 16-bit weights side by side, as _mm_madd_epi16 pairs them.
inline __m128i weightPair(const qint16 *w)
{
    qint32 pair;
    std::memcpy(&pair, w, sizeof pair);
    return _mm_set1_epi32(pair);
}

// One source row scaled horizontally: each output pixel the weighted sum of
// the pixels it covers, the four channels at once, kMidBits fractional bits
// kept (at most 255 << kMidBits, within a signed 16-bit value).
// Starts at pixel `x` (the ones before it done already).
void reduceRow(const uchar *src, int inW, const ResampleScratch &scratch, int outW, int taps, quint16 *out, int x)
{
    const int *first = scratch.columnFirst.data();
    const qint16 *weights = scratch.columnWeights.data();
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(1 << (kMidBits - 1));
    // Pixels whose taps all lie within the row, two source pixels per step.
    for (; x < outW && first[x] + taps <= inW; ++x) {
        const uchar *px = src + std::size_t(first[x]) * 4;
        const qint16 *w = weights + std::size_t(x) * std::size_t(taps);
        __m128i acc = half;
        for (int k = 0; k < taps; k += 2) {
            // a0 a1 a2 a3 b0 b1 b2 b3, then a0 b0 a1 b1 a2 b2 a3 b3.
            __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(px + k * 4)), zero);
            two = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(two, weightPair(w + k)));
        }
        acc = _mm_srai_epi32(acc, kMidBits);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + std::size_t(x) * 4), _mm_packs_epi32(acc, acc));
    }
    // The last pixels, whose spare taps would reach past the row.
    for (; x < outW; ++x) {
        const qint16 *w = weights + std::size_t(x) * std::size_t(taps);
        for (int c = 0; c < 4; ++c) {
            int acc = 1 << (kMidBits - 1);
            for (int k = 0; k < taps && first[x] + k < inW; ++k)
                acc += int(src[std::size_t(first[x] + k) * 4 + std::size_t(c)]) * w[k];
            out[std::size_t(x) * 4 + std::size_t(c)] = quint16(acc >> kMidBits);
        }
    }
}

// One output row from `n` horizontally scaled rows (n even, a spare row
// weighing nothing) by their weights.
// Starts at value `i`.
void combineRows(const quint16 *const *rows, const qint16 *weights, int n, int values, uchar *out, int i)
{
    constexpr int shift = kWeightBits + kMidBits;
    const __m128i half = _mm_set1_epi32(1 << (shift - 1));
    for (; i + 8 <= values; i += 8) {
        __m128i lo = half;
        __m128i hi = half;
        for (int k = 0; k < n; k += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k] + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k + 1] + i));
            const __m128i w = weightPair(weights + k);
            lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
        }
        __m128i packed = _mm_packs_epi32(_mm_srai_epi32(lo, shift), _mm_srai_epi32(hi, shift));
        packed = _mm_packus_epi16(packed, packed);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), packed);
    }
    for (; i < values; ++i) {
        int acc = 1 << (shift - 1);
        for (int k = 0; k < n; ++k)
            acc += int(rows[k][i]) * weights[k];
        out[i] = uchar(std::clamp(acc >> shift, 0, 255));
    }
}

// Four source pixels p0..p3 to the channel pairs (p0, p1) and (p2, p3) as
// 16-bit values, in each half of a 256-bit register.
alignas(32) constexpr qint8 kNearPairs[32]
    = { 0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1 };
alignas(32) constexpr qint8 kFarPairs[32] = { 8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1, 8, -1, 12, -1, 9, -1,
    13, -1, 10, -1, 14, -1, 11, -1, 15, -1 };

// The number of output pixel pairs x, x + 1 (from the left) whose taps all
// lie within the row.
int innerPairs(const ResampleScratch &scratch, int inW, int outW, int taps)
{
    const int *first = scratch.columnFirst.data();
    int pairs = 0;
    while (2 * pairs + 1 < outW && first[2 * pairs + 1] + taps <= inW)
        ++pairs;
    return pairs;
}

// The same two passes on processors with AVX2. Horizontally two output
// pixels per step, four taps at a time (`Groups` groups of four, 0: `groups`
// given at run time), for the pairs innerPairs counts; returns the pixels
// done, the rest are left to reduceRow.
template <int Groups>
__attribute__((target("avx2"))) int reduceRowAvx2(
    const uchar *src, const ResampleScratch &scratch, quint16 *out, int groups = Groups)
{
    const int taps = 4 * (Groups ? Groups : groups);
    const int *first = scratch.columnFirst.data();
    const qint16 *weights = scratch.columnWeights.data();
    const __m256i nearPairs = _mm256_load_si256(reinterpret_cast<const __m256i *>(kNearPairs));
    const __m256i farPairs = _mm256_load_si256(reinterpret_cast<const __m256i *>(kFarPairs));
    // Four weights of pixel x and four of x + 1 to (w0, w1) and (w2, w3)
    // repeated, x in the low half.
    const __m256i nearWeights = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i farWeights = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    const __m256i half = _mm256_set1_epi32(1 << (kMidBits - 1));
    const int pairs = scratch.columnPairs;
    for (int p = 0; p < pairs; ++p) {
        const uchar *a = src + std::size_t(first[2 * p]) * 4;
        const uchar *b = src + std::size_t(first[2 * p + 1]) * 4;
        const qint16 *wa = weights + std::size_t(2 * p) * std::size_t(taps);
        const qint16 *wb = wa + taps;
        __m256i acc = half;
        for (int k = 0; k < taps; k += 4) {
            const __m256i px
                = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a + k * 4))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + k * 4)), 1);
            const __m256i w
                = _mm256_castsi128_si256(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(wa + k)),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i *>(wb + k))));
            acc = _mm256_add_epi32(
                acc, _mm256_madd_epi16(_mm256_shuffle_epi8(px, nearPairs), _mm256_permutevar8x32_epi32(w, nearWeights)));
            acc = _mm256_add_epi32(
                acc, _mm256_madd_epi16(_mm256_shuffle_epi8(px, farPairs), _mm256_permutevar8x32_epi32(w, farWeights)));
        }
        acc = _mm256_srai_epi32(acc, kMidBits);
        // Pixel x's four values from the low half, x + 1's from the high one.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(acc, acc), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + std::size_t(p) * 8), _mm256_castsi256_si128(packed));
    }
    return 2 * pairs;
}

// combineRows sixteen values per step, `Pairs` pairs of rows (0: n / 2
// given at run time); returns the values done.
template <int Pairs>
__attribute__((target("avx2"))) int combineRowsAvx2(
    const quint16 *const *rows, const qint16 *weights, int n, int values, uchar *out)
{
    constexpr int shift = kWeightBits + kMidBits;
    const __m256i half = _mm256_set1_epi32(1 << (shift - 1));
    const int pairs = Pairs ? Pairs : n / 2;
    int i = 0;
    for (; i + 16 <= values; i += 16) {
        __m256i lo = half;
        __m256i hi = half;
        for (int k = 0; k < pairs; ++k) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[2 * k] + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[2 * k + 1] + i));
            qint32 pair;
            std::memcpy(&pair, weights + 2 * k, sizeof pair);
            const __m256i w = _mm256_set1_epi32(pair);
            lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
            hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
        }
        // Both packs work within each half: values 0..7 and 8..15 end up in
        // the low eight bytes of each half.
        __m256i packed = _mm256_packs_epi32(_mm256_srai_epi32(lo, shift), _mm256_srai_epi32(hi, shift));
        packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(packed, packed), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm256_castsi256_si128(packed));
    }
    return i;
}

} // namespace

namespace imageresample {

void downscaleStart(ResampleScratch &scratch, QSize in, QSize out)
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    scratch.avx2 = hasAvx2 && scratch.allowAvx2;
    scratch.in = in;
    scratch.out = out;
    scratch.columnTaps = areaWeights(in.width(), out.width(), 4, scratch.columnFirst, scratch.columnCount, scratch.columnWeights);
    scratch.rowTaps = areaWeights(in.height(), out.height(), 2, scratch.rowFirst, scratch.rowCount, scratch.rowWeights);
    scratch.columnPairs = scratch.avx2 ? innerPairs(scratch, in.width(), out.width(), scratch.columnTaps) : 0;
    // The horizontally scaled source rows, source row r in slot r % rowTaps:
    // an output row covers at most rowTaps of them.
    scratch.rows.resize(std::size_t(out.width()) * 4 * std::size_t(scratch.rowTaps));
    scratch.rowPointers.resize(std::size_t(scratch.rowTaps));
    scratch.pushed = 0;
    scratch.completed = 0;
}

bool downscalePush(ResampleScratch &scratch, const uchar *row, uchar *out)
{
    const int inW = scratch.in.width();
    const int outW = scratch.out.width();
    const std::size_t outValues = std::size_t(outW) * 4;
    const int rowTaps = scratch.rowTaps;
    const auto scaledRow = [&](int r) { return scratch.rows.data() + std::size_t(r % rowTaps) * outValues; };

    // Each source row is scaled horizontally once, as it comes.
    const int r = scratch.pushed++;
    quint16 *scaled = scaledRow(r);
    int done = 0;
    if (scratch.avx2) {
        switch (scratch.columnTaps) {
        case 4:
            done = reduceRowAvx2<1>(row, scratch, scaled);
            break;
        case 8:
            done = reduceRowAvx2<2>(row, scratch, scaled);
            break;
        default:
            done = reduceRowAvx2<0>(row, scratch, scaled, scratch.columnTaps / 4);
            break;
        }
    }
    reduceRow(row, inW, scratch, outW, scratch.columnTaps, scaled, done);

    // The next output row, once its last source row is in, is the weighted
    // sum of the scaled rows it covers.
    const int y = scratch.completed;
    if (y >= scratch.out.height())
        return false;
    const int firstRow = scratch.rowFirst[std::size_t(y)];
    const int n = scratch.rowCount[std::size_t(y)];
    if (r < firstRow + n - 1)
        return false;
    const qint16 *wy = scratch.rowWeights.data() + std::size_t(y) * std::size_t(rowTaps);
    // An odd count gets a spare row of weight zero.
    const int pairs = (n + 1) / 2;
    const quint16 **rows = scratch.rowPointers.data();
    for (int k = 0; k < 2 * pairs; ++k)
        rows[k] = scaledRow(firstRow + std::min(k, n - 1));
    int combined = 0;
    if (scratch.avx2) {
        switch (pairs) {
        case 1:
            combined = combineRowsAvx2<1>(rows, wy, 2, int(outValues), out);
            break;
        case 2:
            combined = combineRowsAvx2<2>(rows, wy, 4, int(outValues), out);
            break;
        default:
            combined = combineRowsAvx2<0>(rows, wy, 2 * pairs, int(outValues), out);
            break;
        }
    }
    combineRows(rows, wy, 2 * pairs, int(outValues), out, combined);
    ++scratch.completed;
    return true;
}

void downscaleArea(const RowSource &source, QImage &target, ResampleScratch &scratch)
{
    downscaleStart(scratch, QSize(source.width, source.height), target.size());
    // Every source row is taken: the last output row ends at the last one.
    int y = 0;
    for (int r = 0; r < source.height; ++r) {
        if (downscalePush(scratch, source.row(source.context, r), target.scanLine(std::min(y, target.height() - 1))))
            ++y;
    }
}

void downscaleArea(const QImage &source, QImage &target, ResampleScratch &scratch)
{
    const RowSource rows { [](void *image, int y) { return static_cast<const QImage *>(image)->constScanLine(y); },
        const_cast<QImage *>(&source), source.width(), source.height() };
    downscaleArea(rows, target, scratch);
}

} // namespace imageresample
