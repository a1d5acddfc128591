/*
 * Maps each frame aspect to its whole-number ratio and its text, and sizes a picture from its
 * aspect and longer side.
 */
#include "FrameRatios.h"

namespace frameratios {

AspectRatio frameAspectRatio(FrameAspect aspect)
{
    switch (aspect) {
    case FrameAspect::square:
        return { 1, 1 };
    case FrameAspect::portrait45:
        return { 4, 5 };
    case FrameAspect::landscape54:
        return { 5, 4 };
    case FrameAspect::portrait23:
        return { 2, 3 };
    case FrameAspect::landscape32:
        return { 3, 2 };
    }
    // Reached only for a value outside the named aspects, which falls back to square.
    return { 1, 1 };
}

QString frameAspectText(FrameAspect aspect)
{
    return QString::fromUtf8(jsonkit::enumText(aspect));
}

QSizeF pictureSize(FrameAspect aspect, double longSide)
{
    const AspectRatio ratio = frameAspectRatio(aspect);
    // For example landscape 3:2 with longSide 12 gives 12 by 8, and portrait 2:3 gives 8 by 12.
    if (ratio.width >= ratio.height)
        return { longSide, longSide * ratio.height / ratio.width };
    return { longSide * ratio.width / ratio.height, longSide };
}

} // namespace frameratios
