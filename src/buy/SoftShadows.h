#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Blurred shadows drawn through the blur helper, so they work on any paint
// device (screen, off-screen image, PDF). Widths are in the painter's points;
// the blur is made at the device's pixel density. Long edges are drawn from a
// small blurred tile whose middle row and column are stretched, so the cost
// grows with the perimeter, not the area.

// The bevel inside an opening: the box's outline stroked in black at 0.5 with
// width 2 × depth, blurred with radius 0.9 × depth and kept inside the box,
// then a band 2.2 × depth high along the top edge fading from black at 0.28 to
// clear. An empty box or a depth of 0 or less draws nothing.
void paintOpeningInnerShadow(QPainter &painter, const QRectF &box, double depth);

// The shadow a rectangle casts: the rectangle filled with colour, blurred with
// radius, drawn moved by offset. Nothing for an empty rectangle.
void paintDropShadow(QPainter &painter, const QRectF &rect, const QColor &colour, double radius, QPointF offset);
