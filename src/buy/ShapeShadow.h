#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// The shadow one picture casts from its own shape, kept until the picture is
// drawn at another size: the customer display draws it on every expose.
class ShapeShadow
{
public:
    ShapeShadow(QColor colour, double radius, QPointF offset);

    // Draws the shadow of image placed at target; draw the image after it.
    void paint(QPainter &painter, const QImage &image, const QRectF &target);

private:
    QColor m_colour;
    double m_radius;
    QPointF m_offset;
    QImage m_shadow;
    QSize m_pixels;
    qint64 m_imageKey = 0;
};
