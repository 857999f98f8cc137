#pragma once

// What the SDL back end adds to the kernel's time: a sleep to a reading of the performance counter.

#include <cstdint>

// Sleeps until QueryPerformanceCounter reads count or later (at once for a count already reached).
void sleepUntilCount(std::int64_t count);
