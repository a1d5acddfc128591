#include "WindowPlacement.h"

#include "Preferences.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QSize roomInside(const QRect &available, const QMargins &frame)
{
    return QSize(std::max(0, available.width() - frame.left() - frame.right()),
                 std::max(0, available.height() - frame.top() - frame.bottom()));
}

} // namespace

QSize WindowPlacement::fittingMinimum(const QRect &available, const QSize &minimum, const QMargins &frame)
{
    return minimum.boundedTo(roomInside(available, frame));
}

QRect WindowPlacement::firstGeometry(const QRect &available, const QSize &preferred, const QSize &minimum,
                                     const QMargins &frame)
{
    const QSize room = roomInside(available, frame);
    const QSize size = preferred.expandedTo(minimum).boundedTo(room);
    const QSize framed = size.grownBy(frame);
    const QPoint frameTopLeft(available.left() + (available.width() - framed.width()) / 2,
                              available.top() + (available.height() - framed.height()) / 2);
    return QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size);
}

void WindowPlacement::place(QWidget &window, QScreen *screen, Preferences &preferences)
{
    const QSize wanted = window.minimumSize();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (!available.isEmpty())
        window.setMinimumSize(fittingMinimum(available, wanted, assumedFrame));

    const QByteArray saved = preferences.value(geometryKey).toByteArray();
    // Qt brings a remembered window back onto a screen that still exists.
    if (!saved.isEmpty() && window.restoreGeometry(saved))
        return;
    if (available.isEmpty()) {
        window.resize(preferredSize);
        return;
    }
    window.setGeometry(firstGeometry(available, preferredSize, wanted, assumedFrame));
}

void WindowPlacement::remember(const QWidget &window, Preferences &preferences)
{
    preferences.setValue(geometryKey, window.saveGeometry());
}
