#pragma once

// Scripted kernel services for tests: the performance counter, Sleep and the code-page conversion.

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
    bool conversionFails = false;      // MultiByteToWideChar answers 0
};

// The one scripted kernel; reset() puts it back to its defaults.
Kernel& kernel();
void resetKernel();
} // namespace fake
