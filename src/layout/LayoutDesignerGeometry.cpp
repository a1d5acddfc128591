/*
 * Clamps the sheet's own size, each axis on its own, to the available area minus the frame, never
 * below the minimum.
 */
#include "LayoutDesignerGeometry.h"

#include <algorithm>

namespace layoutdesignergeometry {

QSize sheetSize(const QSize &own, const QSize &minimum, const QRect &available, const QMargins &frame)
{
    // An empty area, as when no screen is known, keeps the sheet's own size.
    if (available.isEmpty())
        return own;
    const int width = available.width() - frame.left() - frame.right();
    const int height = available.height() - frame.top() - frame.bottom();
    return QSize(
        std::max(std::min(own.width(), width), minimum.width()), std::max(std::min(own.height(), height), minimum.height()));
}

} // namespace layoutdesignergeometry
