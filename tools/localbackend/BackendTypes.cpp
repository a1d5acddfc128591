/*
 * Builds the Reply values the services return and turns clock readings into UTC timestamp text or
 * whole Unix seconds.
 */
#include "BackendTypes.h"

#include <cstdio>
#include <ctime>

namespace ksvbackend {

Reply jsonReply(int status, const Json &body)
{
    return Reply { status, body.dump(), "application/json" };
}

Reply emptyReply(int status)
{
    // Both body and content type are explicitly empty here, overriding the struct's JSON default.
    return Reply { status, {}, {} };
}

std::string isoTime(std::chrono::system_clock::time_point t)
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(micros / 1000000);
    long frac = static_cast<long>(micros % 1000000);
    // Keeps the fraction in 0..999999 for times before the epoch: -1.5 s gives micros -1500000,
    // secs -1 and frac -500000, adjusted to secs -2 and frac 500000.
    if (frac < 0) {
        frac += 1000000;
        --secs;
    }
    std::tm tm {};
    gmtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06ld+00:00", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
        tm.tm_hour, tm.tm_min, tm.tm_sec, frac);
    return buf;
}

std::int64_t unixSeconds(std::chrono::system_clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

} // namespace ksvbackend
