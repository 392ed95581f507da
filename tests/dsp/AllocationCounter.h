#pragma once

#include <cstddef>

// Counts the heap allocations made through the global operator new while a ScopedAllocationCount
// is alive. The replacement operators live in AllocationCounter.cpp and serve the whole test
// program; outside a scope they only forward to malloc and free.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    std::size_t count() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    std::size_t startCount;
};
