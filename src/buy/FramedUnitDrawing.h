#pragma once

#include "MountStyle.h"

#include "model/Placement.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

// One framed picture in points: frame, mount board, photo opening; the
// building block of single framed pictures and clusters.
struct FramedUnitDrawing
{
    QSizeF outer;
    double frameWidth = 0; // points
    double mount = 0; // points
    QImage frameSwatch; // null: no moulding is drawn, its width still counts
    QImage image; // null: the empty-opening placeholder
    Placement placement;
    MountStyle mountStyle;
    double ppi = 1;

    QSizeF size() const { return outer; }
    // Inside the frame, centred; never negative.
    QRectF innerRect() const;
    // The photo opening, centred; never negative.
    QRectF openingRect() const;

    // Draws the unit with its top-left corner at the painter's origin.
    void paint(QPainter &painter) const;
};
