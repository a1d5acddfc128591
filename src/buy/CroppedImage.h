#pragma once

#include "model/Placement.h"

#include <QImage>
#include <QRectF>

class QPainter;
class QPainterPath;

// A photo placed in its opening (the box) by a Placement.
namespace croppedimage {

// Where the photo goes, relative to the box's top-left corner: scaled with
// its proportions until it covers the box (overflowing equally on both ends),
// scaled by max(zoom, 1) about the box centre, then moved by the offsets as
// fractions of the box (positive: right and down). Empty for an empty photo.
QRectF photoRect(const QSizeF &box, const QSizeF &photo, const Placement &placement);

// The empty opening's fill: sRGB white 0.86.
QColor placeholderFill();

// Draws the photo (or, for a null one, the placeholder with the "photo"
// symbol) into box, clipped to it without antialiasing; with a shape, clipped
// to that shape instead, with antialiasing. Nothing for an empty box.
void paintCroppedImage(
    QPainter &painter, const QRectF &box, const QImage &photo, const Placement &placement, const QPainterPath *shape = nullptr);

} // namespace croppedimage
