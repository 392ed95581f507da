/*
 * Replaces the global new and delete operators for the whole program so that ScopedAllocationCount
 * can count allocations from any thread. Each scope records the running total and arms counting;
 * count() returns the growth since then, and nested scopes keep counting armed until the last one
 * ends.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<int> armedScopes { 0 };
std::atomic<std::size_t> allocations { 0 };

void* allocate (std::size_t size)
{
    if (armedScopes.load (std::memory_order_relaxed) > 0)
        allocations.fetch_add (1, std::memory_order_relaxed);

    // A request for 0 bytes asks malloc for 1, so operator new still returns a usable pointer.
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }

ScopedAllocationCount::ScopedAllocationCount() noexcept : startCount (allocations.load()) { armedScopes.fetch_add (1); }

ScopedAllocationCount::~ScopedAllocationCount() noexcept { armedScopes.fetch_sub (1); }

std::size_t ScopedAllocationCount::count() const noexcept { return allocations.load() - startCount; }
