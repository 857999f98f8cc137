#pragma once

#include <cstdint>
#include <vector>

// Time in seconds: a clock, a waiter that sleeps and then spins to a deadline,
// and nestable stopwatches that record elapsed seconds.

class TMEClock
{
public:
    virtual ~TMEClock() = default;
    // Seconds from an arbitrary origin; readings never decrease.
    virtual double currentTime() = 0;
};

// Reads the performance counter.
class TMEPerformanceClock : public TMEClock
{
public:
    TMEPerformanceClock();
    double currentTime() override;

private:
    double mFrequency;
};

class TMEWaiter
{
public:
    virtual ~TMEWaiter() = default;
    // Returns once the waiter's clock reads time or later.
    virtual void waitUntil(double time) = 0;
};

// Sleeps all but the last millisecond or two, then spins on the clock.
class TMEPreciseWaiter : public TMEWaiter
{
public:
    explicit TMEPreciseWaiter(TMEClock* clock);
    void waitUntil(double time) override;

private:
    TMEClock* mClock; // not owned
};

// A stopwatch; only the outermost begin/end pair is measured.
class TMESampler
{
public:
    explicit TMESampler(TMEClock* clock);

    void begin();
    void end();
    void clear();
    const std::vector<double>& samples() const;

private:
    TMEClock* mClock; // not owned
    std::int32_t mDepth;
    double mStart;
    std::vector<double> mSamples;
};

// The process-wide clock, made on first use.
TMEClock* performanceClock();
// The process-wide waiter, made on first use on that call's clock; later arguments are ignored.
TMEWaiter* preciseWaiter(TMEClock* clock);

TMESampler* createSampler(TMEClock* clock);
void destroySampler(TMESampler* sampler);

double sampleSum(const std::vector<double>& samples);
// 0.0 for no samples.
double sampleMean(const std::vector<double>& samples);
