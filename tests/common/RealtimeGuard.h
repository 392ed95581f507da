#pragma once

#include <cstddef>

// Counts, on the calling thread only, every heap allocation (malloc, calloc, realloc, aligned
// allocation and every form of operator new) and every mutex acquisition made while a guard is
// alive, the way strict plug-in validators watch a processing callback. Link
// tests/common/RealtimeGuard.cpp into a test program to replace the allocation and locking entry
// points for the whole program; outside a guard they only forward.
class ScopedRealtimeGuard
{
public:
    ScopedRealtimeGuard() noexcept;
    ~ScopedRealtimeGuard() noexcept;

    std::size_t allocations() const noexcept;
    std::size_t locks() const noexcept;

    ScopedRealtimeGuard (const ScopedRealtimeGuard&) = delete;
    ScopedRealtimeGuard& operator= (const ScopedRealtimeGuard&) = delete;

private:
    std::size_t allocationsAtStart, locksAtStart;
};
