/*
 * Wraps a QTimer that calls the tick function on every timeout once start() has run.
 */
#include "AutosaveTimer.h"

#include <utility>

AutosaveTimer::AutosaveTimer(std::function<void()> tick, std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_tick(std::move(tick))
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_tick)
            m_tick();
    });
}

void AutosaveTimer::start()
{
    // The guard is needed because QTimer::start() on an active timer would restart its interval.
    if (!m_timer.isActive())
        m_timer.start();
}
