#pragma once

#include "show/Scheduler.h"

#include <map>
#include <utility>

// A clock for tests: time moves only by advance(), which runs every callback
// that falls due, in time order (equal times in the order they were asked).
class ManualScheduler : public Scheduler
{
public:
    double now() const override { return m_now; }

    Token after(double seconds, std::function<void()> action) override
    {
        const Token token = m_next++;
        m_pending.emplace(std::make_pair(m_now + std::max(seconds, 0.0), token), std::move(action));
        return token;
    }

    void cancel(Token token) override
    {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->first.second == token) {
                m_pending.erase(it);
                return;
            }
        }
    }

    // Moves the clock forward by seconds, firing what falls due on the way.
    void advance(double seconds) { advanceTo(m_now + seconds); }

    void advanceTo(double time)
    {
        // A small tolerance, so sums of decimal steps land on their due times.
        const double until = time + 1e-9;
        while (!m_pending.empty() && m_pending.begin()->first.first <= until) {
            auto it = m_pending.begin();
            m_now = std::max(m_now, it->first.first);
            auto action = std::move(it->second);
            m_pending.erase(it);
            action();
        }
        m_now = std::max(m_now, time);
    }

    std::size_t pendingCount() const { return m_pending.size(); }

private:
    double m_now = 0;
    Token m_next = 1;
    std::map<std::pair<double, Token>, std::function<void()>> m_pending;
};
