#pragma once

#include <chrono>

// The one moment by which the program's end stops waiting. A quit the
// program cannot hold (a signal, the session ending) gives its saves a few
// seconds in all; every wait at the end of the run (the last saves, the
// writes and reads still on their threads, each owner's bounded end) then
// waits at most until this moment, not a span of its own after the waits
// before it, and what is still running is left to its thread.
namespace quitdeadline {

using Clock = std::chrono::steady_clock;

// From now on no end waits past `at`; an earlier moment set before stays.
void set(Clock::time_point at);
// Whether a deadline has been set.
bool isSet();
// What a wait of `own` may still take: `own`, or the time left until the
// deadline when that is shorter (nothing once it has passed).
std::chrono::milliseconds bounded(std::chrono::milliseconds own);
// The time left until `at`, whole milliseconds rounded up; none once it has
// passed. For a wait of several steps against one moment.
std::chrono::milliseconds timeLeft(Clock::time_point at);
// The moment the program was asked to end by what it cannot hold (a
// signal), noted before the event loop comes round to it: the end counts
// its time from then, not from when a busy main thread read the request.
// An earlier moment set before stays.
void setAskedAt(Clock::time_point at);
// That moment, else now.
Clock::time_point askedAt();
// For tests: forgets the deadline and the moment asked.
void clearForTests();

} // namespace quitdeadline
