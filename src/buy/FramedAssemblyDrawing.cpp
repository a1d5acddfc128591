/*
 * Turns one framed design into a FramedUnitDrawing in points, and hands size, opening and painting
 * on to that unit. Each call rebuilds the unit from the current fields, so a change to the design,
 * the frame or pointsPerInch shows on the next call.
 */
#include "FramedAssemblyDrawing.h"

#include "FramedUnitDrawing.h"

namespace {

FramedUnitDrawing unitOf(const FramedAssemblyDrawing &v)
{
    const double k = v.pointsPerInch;
    const double fw = v.frameWidthInches();
    const QSizeF picture = frameratios::pictureSize(v.design.aspect, v.design.imageInches);
    const double m = v.design.mountInches;
    // Picture plus mount and frame on both sides, scaled to points; e.g. a 10×8-inch picture with
    // a 2-inch mount and a 1-inch frame at 72 ppi is (10+4+2)×72 by (8+4+2)×72, so 1152 by 1008.
    const QSizeF outer((picture.width() + 2 * m + 2 * fw) * k, (picture.height() + 2 * m + 2 * fw) * k);
    return FramedUnitDrawing { outer, fw * k, m * k, v.frameSwatch, v.image, v.design.placement, v.mount, k };
}

} // namespace

double FramedAssemblyDrawing::frameWidthInches() const
{
    return frame ? frame->widthInches() : 0.0;
}

QSizeF FramedAssemblyDrawing::size() const
{
    return unitOf(*this).size();
}

QRectF FramedAssemblyDrawing::openingRect() const
{
    return unitOf(*this).openingRect();
}

void FramedAssemblyDrawing::paint(QPainter &painter) const
{
    unitOf(*this).paint(painter);
}
