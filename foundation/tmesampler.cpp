/*
 * Reads the performance counter as seconds, waits for deadlines and records the length of nested
 * begin/end pairs. Waiter and samplers take the time from the clock they are given and keep only a
 * pointer to it, so that clock must outlive them. The shared clock and waiter are local statics,
 * while samplers live on the heap from createSampler to destroySampler.
 */
#include "foundation/tmesampler.h"

#include "foundation/dbgexception.h"
#include "platform/win32.h"

#include <cmath>
#include <new>
#include <numeric>
#include <set>

namespace
{
std::set<TMESampler*> createdSamplers;

// The longest single sleep of a wait (about 24 days); longer waits sleep in turns.
constexpr double LONGEST_SLEEP = 2147483647.0;

// Remaining time rounded to whole milliseconds, halves upwards, less one of margin.
double millisecondsToSleep(double remaining)
{
    // With 0.0104 s left, 10.4 + 0.5 is cut to 10 and less one makes 9 ms. The spin in waitUntil
    // covers the rest.
    return std::trunc(remaining * 1000.0 + 0.5) - 1.0;
}
} // namespace

TMEPerformanceClock::TMEPerformanceClock()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    mFrequency = static_cast<double>(frequency.QuadPart);
}

double TMEPerformanceClock::currentTime()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / mFrequency;
}

TMEPreciseWaiter::TMEPreciseWaiter(TMEClock* clock) : mClock(clock)
{
}

void TMEPreciseWaiter::waitUntil(double time)
{
    double now = mClock->currentTime();
    // Written as a negation so that a deadline that is not a number returns at once.
    if (!(now < time))
        return;
    double milliseconds = millisecondsToSleep(time - now);
    while (milliseconds > LONGEST_SLEEP)
    {
        Sleep(static_cast<DWORD>(LONGEST_SLEEP));
        // The clock is read again after each long sleep, because Sleep may take longer than asked.
        now = mClock->currentTime();
        if (!(now < time))
            return;
        milliseconds = millisecondsToSleep(time - now);
    }
    // With less than 1.5 ms left the result is 0 or below, and the wait is all spinning.
    if (milliseconds > 0.0)
        Sleep(static_cast<DWORD>(milliseconds));
    do
    {
        now = mClock->currentTime();
    } while (now < time);
}

TMESampler::TMESampler(TMEClock* clock) : mClock(clock), mDepth(0), mStart(0.0)
{
}

void TMESampler::begin()
{
    if (mDepth == 0)
        mStart = mClock->currentTime();
    ++mDepth;
}

void TMESampler::end()
{
    // Two begins and two ends take the depth through 1, 2, 1, 0 and store one sample, at the last
    // end.
    --mDepth;
    if (mDepth == 0)
        mSamples.push_back(mClock->currentTime() - mStart);
}

void TMESampler::clear()
{
    // Depth and start time stay, so a measurement in progress still ends with a sample.
    mSamples.clear();
}

const std::vector<double>& TMESampler::samples() const
{
    return mSamples;
}

TMEClock* performanceClock()
{
    static TMEPerformanceClock clock;
    return &clock;
}

TMEWaiter* preciseWaiter(TMEClock* clock)
{
    static TMEPreciseWaiter waiter(clock);
    return &waiter;
}

TMESampler* createSampler(TMEClock* clock)
{
    TMESampler* sampler = new (std::nothrow) TMESampler(clock);
    DBG_ASSERT(sampler);
    createdSamplers.insert(sampler);
    return sampler;
}

void destroySampler(TMESampler* sampler)
{
    createdSamplers.erase(sampler);
    delete sampler;
}

double sampleSum(const std::vector<double>& samples)
{
    return std::accumulate(samples.begin(), samples.end(), 0.0);
}

double sampleMean(const std::vector<double>& samples)
{
    if (samples.empty())
        return 0.0;
    return sampleSum(samples) / static_cast<double>(samples.size());
}
