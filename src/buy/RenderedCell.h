#pragma once

#include "model/CellShape.h"
#include "model/Placement.h"

#include <QImage>
#include <QRectF>

#include <optional>

// One placed cell of a collage, Wall Art piece or cluster, ready to draw.
struct RenderedCell
{
    int id = 0; // index of the cell in the design's layout
    QRectF rect; // fractions of the design's area, origin top left
    QImage image; // the photo in the cell; null for an empty cell
    Placement placement;
    CellShape shape = CellShape::rectangle;
    std::optional<double> mountInches; // the cell's own mount (clusters); none: the shared one
};
