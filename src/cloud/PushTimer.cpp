/*
 * Runs one pending callback on a single-shot QTimer; start replaces the stored callback and
 * restarts the timer.
 */
#include "PushTimer.h"

QtPushTimer::QtPushTimer()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The call may start the timer again.
        const std::function<void()> fire = std::move(m_fire);
        m_fire = nullptr;
        if (fire)
            fire();
    });
}

void QtPushTimer::start(std::chrono::milliseconds delay, std::function<void()> fire)
{
    m_fire = std::move(fire);
    m_timer.start(delay);
}

void QtPushTimer::stop()
{
    m_timer.stop();
    m_fire = nullptr;
}
