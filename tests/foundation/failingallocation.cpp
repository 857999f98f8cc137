#include "tests/foundation/failingallocation.h"

#include <cstddef>
#include <new>

namespace
{
int untilFailure = 0; // 0: none fails
} // namespace

FailingNextAllocation::FailingNextAllocation(int nth)
{
    untilFailure = nth;
}

FailingNextAllocation::~FailingNextAllocation()
{
    untilFailure = 0;
}

// Replaces the library's version; otherwise allocates as the throwing form does,
// so that every delete still matches its allocation.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (untilFailure > 0 && --untilFailure == 0)
        return nullptr;
    try
    {
        return ::operator new(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
