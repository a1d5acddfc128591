#pragma once

#include "FramedUnitDrawing.h"
#include "MountStyle.h"
#include "RenderedCell.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QPainter;

// A cluster: each cell its own framed picture inside the area, each casting
// a soft shadow. Every picture is rectangular whatever the cell's shape.
struct ClusterDrawing
{
    QSizeF areaInches;
    double mountInches = 0; // of cells without their own mount
    double frameWidthInches = 0;
    QImage frameSwatch;
    std::vector<RenderedCell> cells;
    double pointsPerInch = 1;
    MountStyle mountStyle;

    // areaInches × pointsPerInch: the frames are inside the area.
    QSizeF size() const;
    // A cell's framed picture, placed at the origin (see cellRect for where).
    FramedUnitDrawing unit(const RenderedCell &cell) const;
    QRectF cellRect(const RenderedCell &cell) const;
    // The shadow's blur radius: a tenth of an inch.
    double shadowRadius() const { return pointsPerInch / 40 * 4; }

    void paint(QPainter &painter) const;
};
