#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace layoutdesignergeometry {

// The designer sheet's size (without the window frame) on a screen: its own
// size where that fits, with the frame, in the screen's available area (the
// screen less its panels); otherwise as much of that area as the frame
// leaves, in each direction on its own, never below minimum.
QSize sheetSize(const QSize &own, const QSize &minimum, const QRect &available, const QMargins &frame);

} // namespace layoutdesignergeometry
