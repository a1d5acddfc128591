#pragma once

#include <QImage>

#include <vector>

// Area-averaging downscale of 32-bit images (each output pixel is the mean of
// the source area it covers), one output row at a time.

// Working memory one thread reuses from scale to scale.
struct ResampleScratch
{
    std::vector<float> columnWeights;
    std::vector<int> columnFirst;
    std::vector<int> columnCount;
    std::vector<float> rowWeights;
    std::vector<int> rowFirst;
    std::vector<int> rowCount;
    std::vector<float> row; // one source row's worth of vertical sums
};

// Scales `source` down into `target`, both Format_RGB32; the target's size,
// no larger than the source's on either side, is the output size. Throws
// std::bad_alloc when the working memory cannot be had.
void downscaleArea(const QImage &source, QImage &target, ResampleScratch &scratch);
