/*
 * Runs the clock, waiter and sampler against the fake kernel, so that no test waits in real time.
 * A test sets the counter, makes its calls and compares the recorded sleeps, the number of counter
 * readings or the samples. The counter moves when a test sets it, when it has a step per reading,
 * or when a sleep advances it. The expected samples are binary fractions, so they can be compared
 * exactly.
 */
#include "foundation/tmesampler.h"
#include "platform/fake/fakekernel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
class TimeTest : public ::testing::Test
{
protected:
    // The fake kernel is shared by the whole process; resetting it on both sides keeps a changed
    // frequency or step from reaching another test.
    void SetUp() override { fake::resetKernel(); }
    void TearDown() override { fake::resetKernel(); }

    // Counts of the fake counter at its default frequency of 10^6 a second.
    static void setCounter(std::int64_t microseconds) { fake::kernel().counter = microseconds; }
};
} // namespace

TEST_F(TimeTest, PerformanceClockDividesTheCountByTheFrequency)
{
    fake::kernel().frequency = 4000;
    TMEPerformanceClock clock;
    fake::kernel().frequency = 1; // read once, by the constructor
    setCounter(10000);
    EXPECT_EQ(clock.currentTime(), 2.5);
    setCounter(-4000);
    EXPECT_EQ(clock.currentTime(), -1.0);
}

TEST_F(TimeTest, SingletonsAreMadeOnceAndKeepTheirFirstClock)
{
    TMEClock* clock = performanceClock();
    EXPECT_EQ(performanceClock(), clock);

    TMEPerformanceClock other;
    // The waiter keeps this clock after the test has ended, so it must be the process-wide one; a
    // local clock here would be left dangling.
    TMEWaiter* waiter = preciseWaiter(clock);
    EXPECT_EQ(preciseWaiter(&other), waiter);

    // The waiter reads the first clock: the process-wide one over the fake counter.
    setCounter(2000000);
    waiter->waitUntil(1.0);
    EXPECT_EQ(fake::kernel().counterReads, 1);
}

struct WaitCase
{
    const char* name;
    std::int64_t start;         // counter at the call, in microseconds
    double deadline;            // seconds
    // Milliseconds, the rounded remainder less one: 1.4 ms gives 1 - 1 = 0 and no sleep, 2.5 ms
    // gives 3 - 1 = 2. Sixty days are 5184000000 ms, and the three sleeps add up to 5183999999.
    std::vector<std::uint32_t> sleeps;
};

// Found by argument-dependent lookup, so it must stay in the namespace of WaitCase. Failures then
// print the name instead of raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os)
{
    *os << c.name;
}

class WaiterTest : public TimeTest, public ::testing::WithParamInterface<WaitCase>
{
};

TEST_P(WaiterTest, SleepsTheRoundedRemainderLessOneMillisecondThenSpins)
{
    const WaitCase& c = GetParam();
    // Each reading moves the counter on by a microsecond; with a counter standing still the final
    // spin would never end.
    fake::kernel().counterStep = 1;
    setCounter(c.start);
    TMEPerformanceClock clock;
    TMEPreciseWaiter waiter(&clock);

    waiter.waitUntil(c.deadline);

    EXPECT_THAT(fake::kernel().sleeps, ElementsAreArray(c.sleeps));
    // Returned on the first reading at or past the deadline.
    const double last = static_cast<double>(fake::kernel().counter - 1) / 1e6;
    EXPECT_GE(last, c.deadline);
    EXPECT_LT(last - 1e-6, c.deadline);
}

INSTANTIATE_TEST_SUITE_P(
    Remaining, WaiterTest,
    ::testing::Values(WaitCase{"OnePointFourMsOnlySpins", 0, 0.0014, {}},
                      WaitCase{"OnePointFiveMsSleepsOne", 0, 0.0015, {1}},
                      WaitCase{"HundredMsSleepsNinetyNine", 0, 0.1, {99}},
                      WaitCase{"HundredMsFromLaterStart", 5000000, 5.1, {99}},
                      WaitCase{"TwoAndAHalfMsRoundsUp", 0, 0.0025, {2}},
                      // Beyond the longest single sleep the wait sleeps in turns, then spins.
                      WaitCase{"SixtyDaysSleepsInTurns", 0, 60.0 * 86400.0, {2147483647u, 2147483647u, 889032705u}}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(TimeTest, ReachedDeadlineReturnsAfterOneReadingWithoutSleeping)
{
    TMEPerformanceClock clock;
    TMEPreciseWaiter waiter(&clock);
    // One start is exactly at the deadline and one a microsecond past it: reaching the deadline is
    // enough.
    for (const std::int64_t start : {std::int64_t{3000000}, std::int64_t{3000001}})
    {
        fake::kernel().counterReads = 0;
        setCounter(start);
        waiter.waitUntil(3.0);
        EXPECT_EQ(fake::kernel().counterReads, 1);
    }
    EXPECT_THAT(fake::kernel().sleeps, IsEmpty());
}

TEST_F(TimeTest, WaiterSpinsWhenTheSleepReturnsEarly)
{
    fake::kernel().sleepAdvancesCounter = false;
    fake::kernel().counterStep = 1000; // one millisecond a reading
    TMEPerformanceClock clock;
    TMEPreciseWaiter waiter(&clock);

    waiter.waitUntil(0.010);

    // The remainder of 10 ms gives one sleep of 9. The next reading is only 1 ms, yet the waiter
    // does not sleep again but spins through ten readings.
    EXPECT_THAT(fake::kernel().sleeps, ElementsAre(9u));
    EXPECT_EQ(fake::kernel().counterReads, 11); // 0 ms, then 1 ms to 10 ms
}

TEST_F(TimeTest, NestedPairsRecordOneSampleFromOutermostBeginToEnd)
{
    TMEPerformanceClock clock;
    TMESampler sampler(&clock);
    setCounter(1000000);
    sampler.begin();
    setCounter(1500000);
    sampler.begin();
    sampler.end();
    setCounter(3500000);
    sampler.end();

    EXPECT_THAT(sampler.samples(), ElementsAre(2.5));
    // Only the outer begin and end read the clock: 3.5 - 1.0 = 2.5.
    EXPECT_EQ(fake::kernel().counterReads, 2);
}

TEST_F(TimeTest, UnpairedEndRecordsNothingAndTheNextPairNeither)
{
    TMEPerformanceClock clock;
    TMESampler sampler(&clock);
    sampler.end();
    // After the stray end the nesting is one level low, so this begin does not count as the
    // outermost and takes no reading.
    sampler.begin();
    sampler.end();
    EXPECT_THAT(sampler.samples(), IsEmpty());
    EXPECT_EQ(fake::kernel().counterReads, 0);
}

TEST_F(TimeTest, ClearDuringAnOpenIntervalKeepsTheInterval)
{
    TMEPerformanceClock clock;
    TMESampler sampler(&clock);
    setCounter(0);
    sampler.begin();
    setCounter(250000);
    sampler.end();
    setCounter(1000000);
    sampler.begin();
    // Taken once a sample has been stored, so that there is a buffer whose capacity clear() has to
    // keep.
    const std::size_t capacity = sampler.samples().capacity();
    sampler.clear();
    EXPECT_THAT(sampler.samples(), IsEmpty());
    EXPECT_EQ(sampler.samples().capacity(), capacity);
    setCounter(1750000);
    sampler.end();
    EXPECT_THAT(sampler.samples(), ElementsAre(0.75));
}

TEST_F(TimeTest, CreatedSamplerMeasuresOnItsClock)
{
    TMEPerformanceClock clock;
    TMESampler* sampler = createSampler(&clock);
    setCounter(500000);
    sampler->begin();
    setCounter(625000);
    sampler->end();
    EXPECT_THAT(sampler->samples(), ElementsAre(0.125));
    destroySampler(sampler);
}

TEST_F(TimeTest, DestroySamplerDeletesSamplersItDidNotCreateAndIgnoresNull)
{
    TMEPerformanceClock clock;
    destroySampler(new TMESampler(&clock)); // the sanitizer build reports it if it leaks
    destroySampler(nullptr);
}

TEST_F(TimeTest, FailedSamplerAllocationIsReportedByName)
{
    TMEPerformanceClock clock;
    const FailingNextAllocation failing;
    expectReport([&] { createSampler(&clock); }, "sampler", "tmesampler.cpp");
}

TEST(SampleStatistics, SumAddsInOrderOntoZero)
{
    EXPECT_EQ(sampleSum({}), 0.0);
    EXPECT_EQ(sampleSum({0.5, 0.25, 2.0}), 2.75);
    // Left to right: 1e16 + 1 + 1 loses both ones.
    EXPECT_EQ(sampleSum({1e16, 1.0, 1.0}), 1e16);
}

TEST(SampleStatistics, MeanOfSamplesAndOfNone)
{
    EXPECT_EQ(sampleMean({1.0, 2.0, 6.0}), 3.0);
    // No samples give 0, where dividing 0.0 by a count of 0 would give NaN.
    EXPECT_EQ(sampleMean({}), 0.0);
}
