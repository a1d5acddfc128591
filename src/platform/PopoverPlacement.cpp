/*
 * Computes where a popover of a given size goes beside an anchor rectangle, and which rectangle it
 * must stay inside.
 */
#include "PopoverPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace popoverplacement {

QPoint place(const QRect &anchor, const QSize &size, const QRect &bounds, Align align, int gap)
{
    const int below = anchor.bottom() + 1 + gap;
    const int above = anchor.top() - gap - size.height();
    const bool fitsBelow = below + size.height() <= bounds.bottom() + 1;
    const bool fitsAbove = above >= bounds.top();
    int y = below;
    // Below is preferred. Above is used when below overflows and above fits, or when neither fits
    // but more room lies above the anchor.
    if (!fitsBelow && (fitsAbove || anchor.top() - bounds.top() > bounds.bottom() - anchor.bottom()))
        y = above;
    int x = align == Align::centre ? anchor.center().x() - size.width() / 2 : anchor.left();
    // Inside the bounds where the size allows; the top-left corner wins when it does not.
    x = std::max(bounds.left(), std::min(x, bounds.right() + 1 - size.width()));
    y = std::max(bounds.top(), std::min(y, bounds.bottom() + 1 - size.height()));
    return { x, y };
}

QRect boundsFor(const QWidget &owner, const QSize &size)
{
    const QWidget *window = owner.window();
    const QRect frame = window->frameGeometry();
    const QScreen *screen = window->screen();
    const QRect available = screen ? screen->availableGeometry() : frame;
    const QRect inWindow = frame.intersected(available);
    // The on-screen part of the window's frame when the popover fits in it, else the screen's
    // whole available area.
    return inWindow.width() >= size.width() && inWindow.height() >= size.height() ? inWindow : available;
}

} // namespace popoverplacement
