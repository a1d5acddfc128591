#pragma once

#include <cstddef>

// This test program's operator new fails with std::bad_alloc, on any thread,
// for every request of at least `bytes` while a FailingAllocations is alive.
class FailingAllocations
{
public:
    explicit FailingAllocations(std::size_t bytes);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;

    // How many requests failed since this one was made.
    static int failures();
};
