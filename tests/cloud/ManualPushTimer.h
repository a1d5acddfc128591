#pragma once

#include "cloud/PushTimer.h"

#include <QDateTime>

#include <functional>

// A push timer on the test's clock: it fires only when the test moves the
// clock to or past its deadline.
class ManualPushTimer : public PushTimer
{
public:
    explicit ManualPushTimer(std::function<QDateTime()> clock)
        : m_clock(std::move(clock))
    {
    }

    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        m_deadline = m_clock().addMSecs(delay.count());
        m_fire = std::move(fire);
        ++starts;
    }
    void stop() override { m_fire = nullptr; }
    bool isActive() const override { return bool(m_fire); }

    QDateTime deadline() const { return m_deadline; }
    // Fires the pending call when the clock has reached its deadline.
    bool fireIfDue()
    {
        if (!m_fire || m_clock() < m_deadline)
            return false;
        const std::function<void()> fire = std::move(m_fire);
        m_fire = nullptr;
        fire();
        return true;
    }

    int starts = 0;

private:
    std::function<QDateTime()> m_clock;
    std::function<void()> m_fire;
    QDateTime m_deadline;
};
