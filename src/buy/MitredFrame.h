#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <vector>

class QPainter;

// A frame moulding built from a photograph of a piece of moulding (the
// swatch): tiles of the swatch laid along each side, mitred at the corners.
namespace mitredframe {

// Tiles overlap their neighbours by this much on each end to hide seams.
constexpr double tileOverlap = 0.75;

// One side, drawn in its own coordinates: translated to origin, rotated by
// angle (degrees, y down), so x runs clockwise along the frame's outer edge
// and y points into the frame.
struct Side
{
    double angle = 0;
    QPointF origin;
    double length = 0;

    bool operator==(const Side &) const = default;
};

// One swatch tile of a side, in that side's coordinates: the swatch stretched
// over x … x + length and 0 … border, flipped top to bottom (its top edge
// along the sight edge); odd tiles are also mirrored left to right.
struct Tile
{
    double x = 0;
    double length = 0;
    bool mirrored = false;

    bool operator==(const Tile &) const = default;
};

// The moulding width actually drawn: never below 1 point.
double borderWidth(double requested);
// Length of one tile: the swatch scaled so its short side equals the border,
// its long side running along the frame. 0 for an empty swatch.
double tileLength(const QSizeF &swatch, double border);
// Top, right, bottom, left.
std::array<Side, 4> sides(const QSizeF &outer);
// The tiles of one side: from 0 every tile length while below the side's
// length (always the first one); none for a side of length 0 or less.
std::vector<Tile> tiles(double sideLength, double tileLength);

// Draws the moulding of width borderWidth (at least 1 point) round a product
// of outerSize, from the painter's origin. A null swatch draws nothing.
void paintMitredFrame(QPainter &painter, const QImage &swatch, const QSizeF &outerSize, double borderWidth);

} // namespace mitredframe
