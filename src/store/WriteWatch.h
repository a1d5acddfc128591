#pragma once

#include <functional>

// What a long write on a worker tells its owner while it runs, and asks of
// it: a sign of life each time it has read more of its files, and whether it
// has been given up meanwhile, in which case it ends without replacing
// anything. Empty parts are never called: a write nobody watches.
struct WriteWatch
{
    std::function<void()> progressed;
    std::function<bool()> givenUp;

    void signOfLife() const
    {
        if (progressed)
            progressed();
    }
    bool isGivenUp() const { return givenUp && givenUp(); }
};
