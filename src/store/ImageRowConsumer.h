#pragma once

#include <QColorSpace>
#include <QSize>

// Takes a decoded image row by row, so that the whole image need never be
// held (see decodeImageRows).
class ImageRowConsumer
{
public:
    virtual ~ImageRowConsumer() = default;

    // Before the first row: the size of the upright image and its colour
    // profile (invalid when it has none). False stops the decode.
    virtual bool begin(QSize size, const QColorSpace &colorSpace) = 0;
    // Each row, top to bottom: size.width() pixels as the bytes of
    // QImage::Format_RGB32 (the fourth byte of each to be ignored). False
    // stops the decode.
    virtual bool row(const uchar *pixels) = 0;
};
