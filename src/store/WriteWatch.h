#pragma once

#include <functional>

// What a long write on a worker tells its owner while it runs, and asks of
// it: a sign of life each time it has read more of its files, whether it has
// been given up meanwhile, in which case it ends without replacing anything,
// and, once its content is complete, leave to land. Empty parts are never
// called: a write nobody watches.
struct WriteWatch
{
    std::function<void()> progressed;
    std::function<bool()> givenUp;
    // Asked once, when the content is complete and before it is flushed and
    // replaces anything: true claims the landing, and from then on the write
    // is no longer given up, however long the disk takes; false when it has
    // been given up already, and it then replaces nothing.
    std::function<bool()> landing;

    void signOfLife() const
    {
        if (progressed)
            progressed();
    }
    bool isGivenUp() const { return givenUp && givenUp(); }
    bool claimLanding() const { return !landing || landing(); }
};
