#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A picture bomb: a JPEG of a few hundred bytes whose header declares
// width x height (40,000 x 40,000 by default: 6.4 GB of pixels). A small
// real JPEG with the dimensions of its frame header rewritten.
inline QByteArray pictureBombJpeg(quint16 width = 40000, quint16 height = 40000)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 50);
    // Walk the segments to the frame header (SOF0...SOF15 but DHT, JPG, DAC).
    qsizetype at = 2;
    while (at + 9 < bytes.size() && uchar(bytes[at]) == 0xFF) {
        const uchar marker = uchar(bytes[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            bytes[at + 5] = char(height >> 8);
            bytes[at + 6] = char(height & 0xFF);
            bytes[at + 7] = char(width >> 8);
            bytes[at + 8] = char(width & 0xFF);
            return bytes;
        }
        at += 2 + (uchar(bytes[at + 2]) << 8 | uchar(bytes[at + 3]));
    }
    return {};
}
