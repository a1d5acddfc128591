#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

// Pictures the product tests draw with, made in the test.
namespace productfixtures {

// A moulding swatch w × h: dark brown along its top edge (the sight edge once
// flipped on to the frame), light brown at its bottom, with darker grain lines.
QImage swatch(int w = 480, int h = 48);
// A photo w × h in four flat quadrants: red top left, green top right, blue
// bottom left, yellow bottom right.
QImage quadrantPhoto(int w = 400, int h = 300);
// The colour of the rendered image at a point given in points (the image
// carries its scale as device pixel ratio).
QColor pixelAt(const QImage &image, QPointF points);
// Brightness 0…255 of a colour, composed over white when translucent.
int lightness(const QColor &c);
// Whether two colours differ by at most tolerance in every channel.
bool near(const QColor &a, const QColor &b, int tolerance = 6);

} // namespace productfixtures
