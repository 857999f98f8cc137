/*
 * Serves the Win32 performance counter and Sleep from the POSIX clocks. The counter and
 * sleepUntilCount() share CLOCK_MONOTONIC, so a counter reading can be used directly as a
 * deadline.
 */
#include "platform/sdl/kerneltime.h"
#include "platform/win32.h"

#include <cerrno>
#include <ctime>

// The counter is the monotonic clock in nanoseconds.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = 1000000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    count->QuadPart = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    return TRUE;
}

void Sleep(DWORD milliseconds)
{
    // 1500 ms becomes 1 s and 500000000 ns. nanosleep writes the unslept rest back into left, so a
    // signal does not restart the whole wait.
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR)
    {
    }
}

void sleepUntilCount(std::int64_t count)
{
    if (count <= 0)
        return;
    const timespec deadline{static_cast<time_t>(count / 1000000000), static_cast<long>(count % 1000000000)};
    // The deadline is absolute, so a retry after a signal needs no new sum.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
    {
    }
}
