#pragma once

#include "model/Placement.h"

#include <QImage>
#include <QSizeF>

class QPainter;

// A print or a canvas: the photo on its face and nothing else.
struct FlatProductDrawing
{
    double widthInches = 0;
    double heightInches = 0;
    QImage image;
    Placement placement;
    double pointsPerInch = 1;

    QSizeF size() const { return { widthInches * pointsPerInch, heightInches * pointsPerInch }; }
    void paint(QPainter &painter) const;
};
