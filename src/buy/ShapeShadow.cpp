/*
 * Keeps one picture's blurred shape shadow between paints and draws it under the picture, remaking
 * it only when the picture or its device-pixel size changes.
 */
#include "ShapeShadow.h"

#include "SoftShadows.h"

#include <QPainter>

ShapeShadow::ShapeShadow(QColor colour, double radius, QPointF offset)
    : m_colour(colour)
    , m_radius(radius)
    , m_offset(offset)
{
}

void ShapeShadow::paint(QPainter &painter, const QImage &image, const QRectF &target)
{
    const QSize pixels = softshadows::shadowPixels(painter, target);
    // A default QSize is invalid, so the first paint always makes the shadow.
    if (pixels != m_pixels || image.cacheKey() != m_imageKey) {
        m_shadow = softshadows::shapeShadow(image, pixels, m_colour, softshadows::shadowBlurPixels(painter, m_radius));
        m_pixels = pixels;
        m_imageKey = image.cacheKey();
    }
    softshadows::paintShapeShadow(painter, m_shadow, target, m_offset);
}
