#pragma once

class QEvent;
class QWidget;

namespace activationredraw {

// Qt draws an item view's whole viewport again when its window gains or
// loses the keyboard (a sheet opening over it, say), for selection colours
// that differ between the two states. Where the view's palette has the same
// colours in both, that redraw shows nothing new: true for such an event,
// which the view's viewportEvent then skips.
bool drawsNothingNew(const QWidget &view, const QEvent &event);

} // namespace activationredraw
