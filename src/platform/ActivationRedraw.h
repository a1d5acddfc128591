#pragma once

class QAbstractItemView;

namespace activationredraw {

// Qt draws an item view's whole viewport again when its window gains or
// loses the keyboard (a sheet opening over it, say), for selection colours
// that differ between the two states. Where the view's palette has the same
// colours in both, that redraw shows nothing new: this has the view skip it,
// through a filter on its viewport, which must hold no widgets of its own
// (they would not hear of the change either).
void skipRedrawsThatShowNothingNew(QAbstractItemView &view);

} // namespace activationredraw
