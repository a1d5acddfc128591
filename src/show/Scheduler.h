#pragma once

#include <QtGlobal>

#include <functional>

// The show's clock: a continuous time in seconds and one-shot callbacks after
// a delay, all on the main thread. The show runs on QtScheduler; tests hand in
// a clock they advance by hand, so no test waits for real time.
class Scheduler
{
public:
    using Token = quint64;

    virtual ~Scheduler() = default;

    // Seconds since an arbitrary start; never goes back.
    virtual double now() const = 0;
    // Calls action once, seconds from now (at once for 0 or less, but never
    // from inside this call). Never returns 0.
    virtual Token after(double seconds, std::function<void()> action) = 0;
    // An unknown, fired or already cancelled token is ignored.
    virtual void cancel(Token token) = 0;
};
