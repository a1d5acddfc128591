#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

// Blurred shadows drawn through the blur helper, so they work on any paint
// device (screen, off-screen image, PDF). Widths are in the painter's points;
// the blur is made at the device's pixel density. Long edges are drawn from a
// small blurred tile whose middle row and column are stretched, so the cost
// grows with the perimeter, not the area.

namespace softshadows {

// The bevel inside an opening: the box's outline stroked in black at 0.5 with
// width 2 × depth, blurred with radius 0.9 × depth and kept inside the box,
// then a band 2.2 × depth high along the top edge fading from black at 0.28 to
// clear. An empty box or a depth of 0 or less draws nothing.
void paintOpeningInnerShadow(QPainter &painter, const QRectF &box, double depth);

// The shadow a rectangle casts: the rectangle filled with colour, blurred with
// radius, drawn moved by offset. Nothing for an empty rectangle.
void paintDropShadow(QPainter &painter, const QRectF &rect, const QColor &colour, double radius, QPointF offset);

// The shadow a picture casts from its own shape rather than its bounding box:
// what the picture covers (its alpha) in colour, drawn at `pixels` (device
// pixels) and blurred by blurPx, with room for the blur on every side. A
// cluster's frames or a Wall Art's panels with gaps each cast their own.
QImage shapeShadow(const QImage &image, const QSize &pixels, const QColor &colour, double blurPx);
// Draws a shape shadow made for `rect` (in the painter's points) moved by offset.
void paintShapeShadow(QPainter &painter, const QImage &shadow, const QRectF &rect, QPointF offset);
// The device pixels of rect and of a blur radius under the painter, to make the shadow for.
QSize shadowPixels(const QPainter &painter, const QRectF &rect);
double shadowBlurPixels(const QPainter &painter, double radius);

} // namespace softshadows
