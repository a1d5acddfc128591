/*
 * Paints the view's photo, cropped by its placement, over its full size in points.
 */
#include "FlatProductView.h"

#include "CroppedImage.h"

void FlatProductView::paint(QPainter &painter) const
{
    paintCroppedImage(painter, QRectF(QPointF(), size()), image, placement);
}
