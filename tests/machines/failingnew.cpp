#include "tests/machines/failingnew.h"

#include <cstddef>
#include <new>

namespace
{
bool failNext = false;
}

void failNextNothrowAllocation()
{
    failNext = true;
}

// Replaces the program's non-throwing allocation; the throwing one (and its
// matching delete) stays the standard one.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (failNext)
    {
        failNext = false;
        return nullptr;
    }
    try
    {
        return ::operator new(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
