/*
 * Paints a print or canvas: its photo, cropped by its placement, over its whole size in points.
 */
#include "FlatProductDrawing.h"

#include "CroppedImage.h"

void FlatProductDrawing::paint(QPainter &painter) const
{
    croppedimage::paintCroppedImage(painter, QRectF(QPointF(), size()), image, placement);
}
