#pragma once

class QWidget;

namespace popupanchor {

// A popup opened from a button closes on any press outside it. When that
// press lands on the button itself, it only closes the popup: it is not
// handed on to the button, whose click would open the popup again.
void closeOnlyOnAnchorPress(QWidget *popup, QWidget *anchor);

} // namespace popupanchor
