#pragma once

#include <QImage>

#include <vector>

// Area-averaging downscale of 32-bit images (each output pixel is the mean of
// the source area it covers), one output row at a time.

// Working memory one thread reuses from scale to scale.
struct ResampleScratch
{
    std::vector<qint16> columnWeights; // fixed point, each output's summing to 1 << 14
    std::vector<int> columnFirst;
    std::vector<int> columnCount;
    std::vector<qint16> rowWeights;
    std::vector<int> rowFirst;
    std::vector<int> rowCount;
    std::vector<quint16> rows; // the last source rows scaled horizontally
    std::vector<const quint16 *> rowPointers;
    // False: the code for any x86-64 processor even where AVX2 is there.
    bool allowAvx2 = true;

    // The scale under way (push mode).
    QSize in;
    QSize out;
    int columnTaps = 0;
    int columnPairs = 0; // output pixel pairs the AVX2 code does
    int rowTaps = 0;
    int pushed = 0; // source rows taken
    int completed = 0; // output rows made
    bool avx2 = false;
};

// Rows of 32-bit pixels handed over one at a time: row(context, y) gives row
// y. Rows are asked for in order, each once, so a decoder can hand them over
// as it makes them, from a single row of memory. The function may leave by
// longjmp (a decoder's error): the downscale holds nothing that would need
// cleaning up then.
struct RowSource
{
    const uchar *(*row)(void *context, int y);
    void *context;
    int width;
    int height;
};

namespace imageresample {

// Scales `source` down into `target`, both Format_RGB32; the target's size,
// no larger than the source's on either side, is the output size. Throws
// std::bad_alloc, before asking for any row, when the working memory cannot
// be had.
void downscaleArea(const RowSource &source, QImage &target, ResampleScratch &scratch);
void downscaleArea(const QImage &source, QImage &target, ResampleScratch &scratch);

// The same for rows pushed one at a time (32-bit pixels, in order, every
// row of the source): start with the two sizes (throws std::bad_alloc when
// the working memory cannot be had), then push each source row. A push that
// completes the next output row writes it to `out` (outW * 4 bytes) and
// returns true.
void downscaleStart(ResampleScratch &scratch, QSize in, QSize out);
bool downscalePush(ResampleScratch &scratch, const uchar *row, uchar *out);

} // namespace imageresample
