/*
 * Measures intervals against a fake counter that the tests set by hand, so every begin/end pair
 * has an exact length. Ten finished intervals turn into one mean, in seconds, at the back of a
 * history of a hundred entries. The fixture resets the fake kernel around each test, and each test
 * closes the timers it opened, because the list of opened timers is shared.
 */
#include "game/mkwtimer.h"
#include "platform/fake/fakekernel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The fake counter runs at a million counts a second: one count is a microsecond.
class Timers : public ::testing::Test
{
protected:
    void SetUp() override { fake::resetKernel(); }
    void TearDown() override { fake::resetKernel(); }

    // One begin/end pair of the given length in microseconds.
    static void measure(MKWTimer& timer, std::int64_t microseconds)
    {
        // The counter is set, not advanced, so each interval starts at 1000 whatever ran before.
        fake::kernel().counter = 1000;
        timer.begin();
        fake::kernel().counter = 1000 + microseconds;
        timer.end();
    }

    static bool allZero(const std::deque<double>& history)
    {
        return std::all_of(history.begin(), history.end(), [](double v) { return v == 0.0; });
    }
};

TEST_F(Timers, OpenWithAHundredZerosAndAreListedUntilClosed)
{
    std::string name = "Tick game";
    MKWTimer* timer = openTimer(name);
    // Changing the caller's string shows that the timer keeps its own copy of the name.
    name = "changed";
    EXPECT_EQ(timer->name(), "Tick game");
    EXPECT_EQ(timer->history().size(), 100u);
    EXPECT_TRUE(allZero(timer->history()));
    EXPECT_EQ(openedTimers().count(timer), 1u);

    MKWTimer* other = openTimer("Draw game");
    EXPECT_EQ(openedTimers().size(), 2u);
    closeTimer(timer);
    EXPECT_EQ(openedTimers().count(timer), 0u);
    EXPECT_EQ(openedTimers().count(other), 1u);
    closeTimer(nullptr);
    EXPECT_EQ(openedTimers().size(), 1u);
    closeTimer(other);
    EXPECT_TRUE(openedTimers().empty());
}

TEST_F(Timers, EveryTenIntervalsAddTheirMean)
{
    MKWTimer* timer = openTimer("Total timer");
    for (int i = 1; i <= 9; ++i)
        measure(*timer, i * 1000);
    EXPECT_TRUE(allZero(timer->history())) << "a mean of fewer than ten intervals";
    // The lengths 1 to 10 ms add up to 55 ms, so the mean is 5.5 ms.
    measure(*timer, 10000);
    ASSERT_EQ(timer->history().size(), 100u);
    EXPECT_DOUBLE_EQ(timer->history().back(), 0.0055);
    EXPECT_EQ(std::count(timer->history().begin(), timer->history().end(), 0.0), 99);

    // The samples start again: the next mean is of the next ten alone.
    for (int i = 0; i < 9; ++i)
        measure(*timer, 2000);
    // Nine new samples must leave the last mean alone; a running mean would already have moved it.
    EXPECT_DOUBLE_EQ(timer->history().back(), 0.0055);
    measure(*timer, 2000);
    EXPECT_DOUBLE_EQ(timer->history().back(), 0.002);
    EXPECT_DOUBLE_EQ(timer->history()[98], 0.0055);

    // The history keeps exactly a hundred entries, the oldest leaving first.
    for (int batch = 0; batch < 100; ++batch)
        for (int i = 0; i < 10; ++i)
            measure(*timer, 3000);
    // A hundred batches push out both earlier means, so even the front holds 3 ms.
    EXPECT_EQ(timer->history().size(), 100u);
    EXPECT_DOUBLE_EQ(timer->history().front(), 0.003);
    closeTimer(timer);
}

TEST_F(Timers, NestedPairsAreOneInterval)
{
    MKWTimer* timer = openTimer("Draw intro");
    for (int i = 0; i < 9; ++i)
        measure(*timer, 1000);
    fake::kernel().counter = 0;
    timer->begin();
    timer->begin();
    fake::kernel().counter = 500;
    timer->end();
    EXPECT_TRUE(allZero(timer->history())) << "the inner end made an interval";
    fake::kernel().counter = 11000;
    timer->end();
    EXPECT_DOUBLE_EQ(timer->history().back(), 0.002); // (9 x 1 ms + 11 ms) / 10
    closeTimer(timer);
}
} // namespace
