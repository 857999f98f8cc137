#include "tests/platform/throwingallocation.h"

#include <cstdlib>
#include <new>

namespace
{
int untilFailure = 0; // 0: none fails
bool everyOneFails = false;

void* allocate(std::size_t size) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

ThrowingNextAllocation::ThrowingNextAllocation(int nth)
{
    untilFailure = nth;
}

ThrowingNextAllocation::~ThrowingNextAllocation()
{
    untilFailure = 0;
}

ThrowingAllocations::ThrowingAllocations()
{
    everyOneFails = true;
}

ThrowingAllocations::~ThrowingAllocations()
{
    everyOneFails = false;
}

// The library's non-throwing form calls the throwing one; both, and their deletes, are replaced so
// that only the throwing form counts and every delete matches its allocation.
void* operator new(std::size_t size)
{
    if (everyOneFails || (untilFailure > 0 && --untilFailure == 0))
        throw std::bad_alloc();
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
