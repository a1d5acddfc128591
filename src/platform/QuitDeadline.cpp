/*
 * Keeps two process-wide moments as atomic steady-clock tick counts, with 0 meaning unset: the
 * quit deadline and the moment the end was asked for. Setters only ever move a value earlier, and
 * readers clamp their waits against them.
 */
#include "QuitDeadline.h"

#include <algorithm>
#include <atomic>

namespace {

using Clock = quitdeadline::Clock;

// Ticks of the steady clock; 0 for none.
std::atomic<Clock::rep> s_deadline { 0 };
// The same for the moment the end was asked for.
std::atomic<Clock::rep> s_askedAt { 0 };

} // namespace

namespace quitdeadline {

void set(Clock::time_point at)
{
    // Clamped to at least 1 tick so that a real moment never reads as the unset 0.
    const Clock::rep ticks = std::max<Clock::rep>(1, at.time_since_epoch().count());
    Clock::rep current = s_deadline.load();
    // Retries until the stored value is unset or already earlier. A failed compare_exchange_weak
    // reloads current, so an earlier deadline set by a racing thread wins.
    while ((current == 0 || ticks < current) && !s_deadline.compare_exchange_weak(current, ticks)) { }
}

bool isSet()
{
    return s_deadline.load() != 0;
}

std::chrono::milliseconds bounded(std::chrono::milliseconds own)
{
    const Clock::rep ticks = s_deadline.load();
    if (ticks == 0)
        return own;
    return std::min(timeLeft(Clock::time_point(Clock::duration(ticks))), own);
}

std::chrono::milliseconds timeLeft(Clock::time_point at)
{
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now()), std::chrono::milliseconds(0));
}

void setAskedAt(Clock::time_point at)
{
    const Clock::rep ticks = std::max<Clock::rep>(1, at.time_since_epoch().count());
    Clock::rep current = s_askedAt.load();
    while ((current == 0 || ticks < current) && !s_askedAt.compare_exchange_weak(current, ticks)) { }
}

Clock::time_point askedAt()
{
    const Clock::rep ticks = s_askedAt.load();
    return ticks == 0 ? Clock::now() : std::min(Clock::now(), Clock::time_point(Clock::duration(ticks)));
}

void clearForTests()
{
    s_deadline.store(0);
    s_askedAt.store(0);
}

} // namespace quitdeadline
