#pragma once

#include <QImage>

namespace imageblur {

// Gaussian blur of an image in place, made of three box blurs per direction.
// radius is a blur radius in pixels; the Gaussian's standard deviation is half
// of it. Works on any format: the image is converted to premultiplied ARGB32
// first. A radius of 0 or less changes nothing.
void blurImage(QImage &image, double radius);

} // namespace imageblur
