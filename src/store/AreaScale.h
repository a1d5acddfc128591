#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// Shrinks 32-bit images by area averaging (each output pixel is the mean of
// the source area it covers), on the calling thread only, into memory the
// caller keeps from photo to photo. Used by the import workers instead of
// QImage::scaled, which allocates afresh each time and spreads large scales
// onto a shared thread pool.
class AreaScale
{
public:
    // `source` in Format_RGB32 or ARGB32; `target` no larger than it in either
    // direction. With reuseMemory the result shares this object's memory: it
    // stays valid until the next call (copy it to keep it longer); without,
    // the result has memory of its own. A null image for other input.
    QImage scaled(const QImage &source, QSize target, bool reuseMemory = true);

private:
    struct Taps
    {
        std::vector<int> first;     // first source index per output index
        std::vector<int> count;     // source indices per output index
        std::vector<uint32_t> weight; // 16-bit fixed point, each run sums to 65536
    };
    static void makeTaps(int from, int to, Taps &taps);

    Taps m_columns;
    Taps m_rows;
    std::vector<uint32_t> m_between; // horizontally scaled rows
    std::vector<uint32_t> m_sums;    // one output row of channel sums
    std::vector<uchar> m_out;
};
