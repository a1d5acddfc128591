#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a popover opens next to the control it belongs to: below it when it
// fits there, above it when it fits there instead, else on the side with more
// room; moved sideways and, as a last resort, up or down so that it stays
// inside `bounds` (the window on its screen) as far as its size allows.
namespace popoverplacement {

enum class Align { leading, centre };

QPoint place(const QRect &anchor, const QSize &size, const QRect &bounds, Align align, int gap = 4);

// The area a popover of `owner` may cover: the owner's window within the
// available area of the screen it is on (the screen alone when the window
// would leave no room).
QRect boundsFor(const QWidget &owner, const QSize &size);

} // namespace popoverplacement
