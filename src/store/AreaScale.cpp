/*
 * Shrinks a 32-bit image in two passes with precomputed weights. makeTaps lists, for each output
 * column or row, the source run it covers and each source pixel's share in 1/65536 units. scaled()
 * first averages every source row across into m_between, then averages those rows downward into
 * the result. All working buffers are members, reused from call to call.
 */
#include "AreaScale.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>

void AreaScale::makeTaps(int from, int to, Taps &taps)
{
    taps.first.assign(std::size_t(to), 0);
    taps.count.assign(std::size_t(to), 0);
    taps.weight.clear();
    // For example, 5 to 2 gives a scale of 2.5. Output 0 covers [0, 2.5): pixels 0, 1 and 2 with
    // covers 1, 1 and 0.5, giving weights 26214, 26214 and 13108.
    const double scale = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double start = i * scale;
        const double end = std::min(double(from), (i + 1) * scale);
        const int first = int(std::floor(start));
        // Taking ceil(end) - 1 leaves out pixel end when end falls on a whole number. The clamp to
        // from - 1 keeps the run inside the source.
        const int last = std::min(from - 1, int(std::ceil(end)) - 1);
        taps.first[std::size_t(i)] = first;
        taps.count[std::size_t(i)] = last - first + 1;
        uint32_t given = 0;
        for (int j = first; j <= last; ++j) {
            const double cover = std::min(end, double(j + 1)) - std::max(start, double(j));
            uint32_t w = uint32_t(std::lround(cover / scale * 65536.0));
            if (j == last)
                w = 65536 - std::min<uint32_t>(given, 65536); // the run sums exactly to one
            given += w;
            taps.weight.push_back(w);
        }
    }
}

QImage AreaScale::scaled(const QImage &source, QSize target, bool reuseMemory)
{
    const QImage::Format format = source.format();
    // Enlarging, other formats and empty targets all return a null image.
    if (source.isNull() || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32) || target.isEmpty()
        || target.width() > source.width() || target.height() > source.height())
        return {};
    const int sw = source.width();
    const int sh = source.height();
    const int dw = target.width();
    const int dh = target.height();
    makeTaps(sw, dw, m_columns);
    makeTaps(sh, dh, m_rows);

    // Across: every source row to dw pixels.
    m_between.resize(std::size_t(dw) * std::size_t(sh));
    for (int y = 0; y < sh; ++y) {
        const auto *in = reinterpret_cast<const uint32_t *>(source.constScanLine(y));
        uint32_t *out = m_between.data() + std::size_t(y) * std::size_t(dw);
        const uint32_t *w = m_columns.weight.data();
        for (int x = 0; x < dw; ++x) {
            const uint32_t *px = in + m_columns.first[std::size_t(x)];
            const int n = m_columns.count[std::size_t(x)];
            uint32_t b = 0, g = 0, r = 0, a = 0;
            for (int k = 0; k < n; ++k) {
                const uint32_t p = px[k];
                const uint32_t wk = w[k];
                // Each weighted channel sum is at most 255 × 65536, so it fits in 32 bits.
                b += (p & 0xFF) * wk;
                g += ((p >> 8) & 0xFF) * wk;
                r += ((p >> 16) & 0xFF) * wk;
                a += (p >> 24) * wk;
            }
            w += n;
            // Adding 32768 before the shift rounds to the nearest value instead of truncating.
            out[x] = ((b + 32768) >> 16) | (((g + 32768) >> 16) << 8) | (((r + 32768) >> 16) << 16)
                     | (((a + 32768) >> 16) << 24);
        }
    }

    // Down: the rows of each output row, summed channel by channel.
    QImage result;
    if (reuseMemory) {
        const qsizetype bytesPerLine = qsizetype(dw) * 4;
        m_out.resize(std::size_t(bytesPerLine) * std::size_t(dh));
        // This image does not own m_out, so it stays valid only until the next call resizes that
        // buffer.
        result = QImage(m_out.data(), dw, dh, bytesPerLine, format);
    } else {
        result = QImage(dw, dh, format);
        if (result.isNull())
            return {};
    }
    m_sums.resize(std::size_t(dw) * 4);
    const uint32_t *w = m_rows.weight.data();
    for (int y = 0; y < dh; ++y) {
        std::fill(m_sums.begin(), m_sums.end(), 0u);
        const int first = m_rows.first[std::size_t(y)];
        const int n = m_rows.count[std::size_t(y)];
        for (int k = 0; k < n; ++k) {
            // The rows are read byte by byte: each byte of a pixel is its own channel, so summing
            // by position is right in any byte order.
            const auto *bytes = reinterpret_cast<const uchar *>(m_between.data() + std::size_t(first + k) * std::size_t(dw));
            const uint32_t wk = w[k];
            uint32_t *sum = m_sums.data();
            for (int i = 0; i < dw * 4; ++i)
                sum[i] += bytes[i] * wk;
        }
        w += n;
        uchar *out = result.scanLine(y);
        for (int i = 0; i < dw * 4; ++i)
            out[i] = uchar((m_sums[std::size_t(i)] + 32768) >> 16);
    }
    // The source's colour space is carried over, because averaging does not change it.
    result.setColorSpace(source.colorSpace());
    return result;
}
