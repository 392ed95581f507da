/*
 * Counts the heap allocations and mutex locks made by the current thread while a
 * ScopedRealtimeGuard is alive. It does this by replacing malloc and its relatives, the plain,
 * array, nothrow and aligned forms of operator new and delete, and pthread_mutex_lock for the
 * whole test binary. Each replacement bumps a thread-local counter only while that thread is
 * armed, then forwards to glibc's internal allocator or to the next definition of the lock.
 */
#include "tests/common/RealtimeGuard.h"

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

// The replacements forward to these glibc entry points rather than to malloc and free, which would
// call back into themselves.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
// This is a depth, not a flag: nested guards each add one, and counting goes on until the
// outermost guard ends. Because it is thread_local, allocations on other threads are never
// counted.
thread_local int armed = 0;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t lockCount = 0;

void noteAllocation() noexcept
{
    if (armed > 0)
        ++allocationCount;
}

void* newMemory (std::size_t size)
{
    noteAllocation();

    // A zero size is raised to 1 so that every call returns a usable pointer. A null result
    // becomes std::bad_alloc, as a throwing operator new must.
    if (auto* memory = __libc_malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* newAlignedMemory (std::size_t size, std::size_t alignment)
{
    noteAllocation();

    if (auto* memory = __libc_memalign (alignment, size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}
} // namespace

extern "C"
{
    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size)
    {
        noteAllocation();
        return __libc_realloc (memory, size);
    }

    // Releases are not counted; only acquiring memory is.
    void free (void* memory) { __libc_free (memory); }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12;
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        using LockFn = int (*) (pthread_mutex_t*);
        // The static is resolved once, on the first lock. RTLD_NEXT skips this definition and
        // finds the one the lock would otherwise have reached.
        static const auto next = reinterpret_cast<LockFn> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

        // The counter is bumped before the call, so a lock that blocks or fails still counts.
        if (armed > 0)
            ++lockCount;

        return next (mutex);
    }
}

void* operator new (std::size_t size) { return newMemory (size); }
void* operator new[] (std::size_t size) { return newMemory (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return newAlignedMemory (size, (std::size_t) alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return newAlignedMemory (size, (std::size_t) alignment);
}

void operator delete (void* memory) noexcept { __libc_free (memory); }
void operator delete[] (void* memory) noexcept { __libc_free (memory); }
void operator delete (void* memory, std::size_t) noexcept { __libc_free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { __libc_free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { __libc_free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { __libc_free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { __libc_free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { __libc_free (memory); }

// Records the current counts so that allocations() and locks() report only what happened since.
// The constructor arms the thread that creates the guard, and the destructor disarms whichever
// thread runs it, so the guard must be destroyed on the thread that made it.
ScopedRealtimeGuard::ScopedRealtimeGuard() noexcept : allocationsAtStart (allocationCount), locksAtStart (lockCount)
{
    ++armed;
}

ScopedRealtimeGuard::~ScopedRealtimeGuard() noexcept { --armed; }

std::size_t ScopedRealtimeGuard::allocations() const noexcept { return allocationCount - allocationsAtStart; }
std::size_t ScopedRealtimeGuard::locks() const noexcept { return lockCount - locksAtStart; }
