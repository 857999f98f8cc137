/*
 * Replaces the performance counter, Sleep() and the text conversion with versions driven by
 * kernel(). Time moves through counter reads and sleeps instead of a clock, so timing tests are
 * repeatable and do not wait.
 */
#include "platform/fake/fakekernel.h"

#include "platform/shared/widetext.h"
#include "platform/win32.h"

namespace fake
{
Kernel& kernel()
{
    static Kernel state;
    return state;
}

void resetKernel()
{
    kernel() = Kernel{};
}
} // namespace fake

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = fake::kernel().frequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    fake::Kernel& k = fake::kernel();
    // The reading is taken before the step is added: from 100 with step 5, two reads give 100 and
    // 105.
    count->QuadPart = k.counter;
    k.counter += k.counterStep;
    ++k.counterReads;
    return TRUE;
}

void Sleep(DWORD milliseconds)
{
    fake::Kernel& k = fake::kernel();
    k.sleeps.push_back(milliseconds);
    // Widened before multiplying so that long sleeps do not overflow 32 bits; 16 ms at 1000000
    // counts per second adds 16000.
    if (k.sleepAdvancesCounter)
        k.counter += static_cast<std::int64_t>(milliseconds) * k.frequency / 1000;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int bytes, LPWSTR wide, int units)
{
    return fake::kernel().conversionFails ? 0 : widetext::multiByteToWide(codePage, text, bytes, wide, units);
}
