#pragma once

#include "MountStyle.h"

#include "model/FrameStyle.h"
#include "model/FramedDesign.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

// A single framed picture drawn from its design at pointsPerInch. The photo
// and the frame swatch come loaded by the caller (see DesignImages).
struct FramedAssemblyDrawing
{
    FramedDesign design;
    std::optional<FrameStyle> frame; // none: no frame, width 0
    QImage image; // null: the empty-opening placeholder
    QImage frameSwatch; // null: no moulding, though its width counts
    double pointsPerInch = 1;
    MountStyle mount;

    // Moulding width in inches: 0 without a frame.
    double frameWidthInches() const;
    // (picture + 2 × mount + 2 × frame) × pointsPerInch on each side.
    QSizeF size() const;
    // The photo opening in points.
    QRectF openingRect() const;

    void paint(QPainter &painter) const;
};
