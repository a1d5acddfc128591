#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> s_failFrom { std::numeric_limits<std::size_t>::max() };
std::atomic<int> s_failures { 0 };

void *allocate(std::size_t size)
{
    if (size >= s_failFrom.load(std::memory_order_relaxed)) {
        s_failures.fetch_add(1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

FailingAllocations::FailingAllocations(std::size_t bytes)
{
    s_failures = 0;
    s_failFrom = bytes;
}

FailingAllocations::~FailingAllocations()
{
    s_failFrom = std::numeric_limits<std::size_t>::max();
}

int FailingAllocations::failures()
{
    return s_failures.load();
}

void *operator new(std::size_t size)
{
    return allocate(size);
}

void *operator new[](std::size_t size)
{
    return allocate(size);
}

// The no-throw forms fail alike and share the same heap, so every block of
// the ordinary forms comes from malloc and goes back to free whichever form
// made it (a sanitizer's allocator would otherwise own the no-throw ones).
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
