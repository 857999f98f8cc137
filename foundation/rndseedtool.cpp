/*
 * Builds a 32-bit seed by adding up the sources that the flag bits select and combining the total
 * with a constant by exclusive or. makeSeed first reads the clocks its flags ask for, then adds
 * the fields in unsigned arithmetic, which wraps modulo 2^32. The call counter is shared by all
 * calls, so repeated calls can differ even when no clock has moved.
 */
#include "foundation/rndseedtool.h"

#include "foundation/dbgexception.h"

#include <ctime>

static_assert(sizeof(std::uint32_t) == 4, "Function relies on 32-bit longs.");

namespace
{
// The union of SEED_SECOND to SEED_YEAR, 0x4 up to 0x200. A calendar flag outside this mask would
// add 0, because the time would not be fetched.
constexpr std::uint32_t CALENDAR_FLAGS = 0x3FC;
constexpr std::uint32_t SCRAMBLE = 0x5A6C9152;

std::uint32_t callCounter = 0;

std::uint32_t field(int value)
{
    return static_cast<std::uint32_t>(value);
}
} // namespace

std::uint32_t makeSeed(std::uint32_t flags)
{
    // Counts every call, with or without SEED_COUNTER.
    ++callCounter;

    std::uint32_t clockValue = 0;
    if (flags & SEED_CLOCK)
    {
        const std::clock_t c = std::clock();
        if (c == static_cast<std::clock_t>(-1))
            DBG_ERROR("Platform does not support measuring execution time.");
        // The detour through 64 bits keeps the low 32 bits of a large tick count; converting an
        // out-of-range double straight to 32 bits is undefined.
        clockValue = static_cast<std::uint32_t>(static_cast<std::int64_t>(static_cast<double>(c) + 0.5));
    }

    std::tm broken{};
    if (flags & CALENDAR_FLAGS)
    {
        const std::time_t t = std::time(nullptr);
        if (t == static_cast<std::time_t>(-1))
            DBG_ERROR("Platform does not support measuring calendar time.");
        const std::tm* b = std::gmtime(&t);
        if (!b)
            DBG_ERROR("Platform does not support broken down times.");
        // Copied because gmtime returns shared storage that a later call may overwrite.
        broken = *b;
    }

    std::uint32_t sum = 0;
    if (flags & SEED_CLOCK)
        sum += clockValue;
    if (flags & SEED_COUNTER)
        sum += callCounter;
    if (flags & SEED_SECOND)
        sum += field(broken.tm_sec);
    if (flags & SEED_MINUTE)
        sum += field(broken.tm_min);
    if (flags & SEED_HOUR)
        sum += field(broken.tm_hour);
    if (flags & SEED_WEEKDAY)
        sum += field(broken.tm_wday);
    if (flags & SEED_MONTHDAY)
        sum += field(broken.tm_mday);
    if (flags & SEED_YEARDAY)
        sum += field(broken.tm_yday);
    if (flags & SEED_MONTH)
        sum += field(broken.tm_mon);
    if (flags & SEED_YEAR)
        sum += field(broken.tm_year);
    // SEED_COUNTER alone on the first call gives 1 ^ 0x5A6C9152 = 0x5A6C9153.
    return sum ^ SCRAMBLE;
}
