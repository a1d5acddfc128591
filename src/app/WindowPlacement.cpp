#include "WindowPlacement.h"

#include "platform/Preferences.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

QSize roomInside(const QRect &available, const QMargins &frame)
{
    return QSize(std::max(0, available.width() - frame.left() - frame.right()),
        std::max(0, available.height() - frame.top() - frame.bottom()));
}

// Waits for the window manager's frame around a placed window, then fits that
// frame on the screen once and goes away: later moves are the user's. X11
// tells the frame's size in a property after the window is mapped, with no
// event to the widget, so the frame is looked for on a short timer as well.
class FrameFitter : public QObject
{
public:
    FrameFitter(QWidget &window, QScreen *screen)
        : QObject(&window)
        , m_window(window)
        , m_screen(screen)
    {
        window.installEventFilter(this);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!tryFit() && ++m_ticks >= kMaxTicks)
                finish(); // no frame comes (no window manager)
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != &m_window || (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show))
            return false;
        if (!tryFit() && type == QEvent::Show && !m_timer.isActive())
            m_timer.start();
        return false;
    }

private:
    static constexpr int kMaxTicks = 60; // three seconds

    // Fits the frame once it is known; false while it is not.
    bool tryFit()
    {
        const QRect content = m_window.geometry();
        const QRect framed = m_window.frameGeometry();
        if (!m_window.isVisible() || framed == content)
            return false;
        finish(); // first, as moving the window below sends the events watched here
        QScreen *screen = m_window.screen() ? m_window.screen() : m_screen.data();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        if (!available.isEmpty()) {
            const QMargins frame(content.left() - framed.left(), content.top() - framed.top(), framed.right() - content.right(),
                framed.bottom() - content.bottom());
            m_window.setMinimumSize(windowplacement::fittingMinimum(available, m_window.minimumSize(), frame));
            const QRect fitted = windowplacement::fitFrame(available, content, frame);
            if (fitted != content)
                m_window.setGeometry(fitted);
        }
        return true;
    }

    void finish()
    {
        m_timer.stop();
        m_window.removeEventFilter(this);
        deleteLater();
    }

    QWidget &m_window;
    QPointer<QScreen> m_screen;
    QTimer m_timer;
    int m_ticks = 0;
};

} // namespace

QRect windowplacement::fitFrame(const QRect &available, const QRect &content, const QMargins &frame)
{
    const QSize size = content.size().boundedTo(roomInside(available, frame));
    QRect framed(content.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    // Right and bottom first, so a frame larger than the area keeps its title bar on screen.
    if (framed.right() > available.right())
        framed.moveRight(available.right());
    if (framed.bottom() > available.bottom())
        framed.moveBottom(available.bottom());
    if (framed.left() < available.left())
        framed.moveLeft(available.left());
    if (framed.top() < available.top())
        framed.moveTop(available.top());
    return QRect(framed.topLeft() + QPoint(frame.left(), frame.top()), size);
}

QSize windowplacement::fittingMinimum(const QRect &available, const QSize &minimum, const QMargins &frame)
{
    return minimum.boundedTo(roomInside(available, frame));
}

QRect windowplacement::firstGeometry(const QRect &available, const QSize &preferred, const QSize &minimum, const QMargins &frame)
{
    const QSize room = roomInside(available, frame);
    const QSize size = preferred.expandedTo(minimum).boundedTo(room);
    const QSize framed = size.grownBy(frame);
    const QPoint frameTopLeft(available.left() + (available.width() - framed.width()) / 2,
        available.top() + (available.height() - framed.height()) / 2);
    return QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size);
}

void windowplacement::place(QWidget &window, QScreen *screen, Preferences &preferences)
{
    const QSize wanted = window.minimumSize();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (!available.isEmpty())
        window.setMinimumSize(fittingMinimum(available, wanted, assumedFrame));
    new FrameFitter(window, screen);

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

void windowplacement::remember(const QWidget &window, Preferences &preferences)
{
    preferences.setValue(geometryKey, window.saveGeometry());
}
