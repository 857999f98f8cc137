#pragma once

// Scripted time for tests: the performance counter and Sleep.

#include <cstdint>
#include <vector>

namespace fake
{
struct Kernel
{
    std::int64_t frequency = 1000000; // counts per second
    std::int64_t counter = 0;         // the next reading
    std::int64_t counterStep = 0;     // added after every reading
    int counterReads = 0;
    std::vector<std::uint32_t> sleeps; // every Sleep argument, in order
    bool sleepAdvancesCounter = true;  // a Sleep of n ms adds n ms of counts
};

// The one scripted kernel; reset() puts it back to its defaults.
Kernel& kernel();
void resetKernel();
} // namespace fake
