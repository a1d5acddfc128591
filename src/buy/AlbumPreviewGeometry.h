#pragma once

#include <QRectF>

// The parts of the album box drawing for a box `width` points wide, with the
// box's top-left corner at the origin. The box is 3 : 2.
struct AlbumPreviewGeometry
{
    explicit AlbumPreviewGeometry(double width);

    QRectF box;
    double boxRadius = 0;
    QRectF inner; // the panel inset on every side
    double innerRadius = 0;
    QRectF spine;
    QRectF divider; // the 1-point line between spine and cover
    QRectF cover;
    QRectF ribbon; // on the box's right edge, centred vertically
    double placeholderSymbolSize = 0;
    double shadowRadius = 0;
    double shadowOffsetY = 0;
};
