/*
 * Exercises the trace line queue and the score counter, both of which outlive a single test. The
 * queue takes up to 1000 lines, drops newcomers while full and fails with a report when it is read
 * or popped empty. The counter holds its sum within the 32-bit range. So the queue is drained
 * after each of its tests, and the counter is reset before it is used.
 */
#include "game/mkwscorecounter.h"
#include "game/mkwtrace.h"
#include "tests/graphics/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace
{
class TraceLines : public ::testing::Test
{
protected:
    void TearDown() override
    {
        while (!traceLinesAreEmpty())
            popTraceLine();
    }
};

TEST_F(TraceLines, KeepTheFirstThousandInOrder)
{
    EXPECT_TRUE(traceLinesAreEmpty());
    for (int i = 0; i < 1001; ++i)
        postTraceLine("line " + std::to_string(i));
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_FALSE(traceLinesAreEmpty());
        EXPECT_EQ(frontTraceLine(), "line " + std::to_string(i));
        popTraceLine();
    }
    EXPECT_TRUE(traceLinesAreEmpty()) << "the 1001st line was queued";

    // Room again after a pop.
    for (int i = 0; i < 1000; ++i)
        postTraceLine("old");
    // One pop frees one slot, so "new" becomes the thousandth line behind 999 old ones, which the
    // loop then removes.
    popTraceLine();
    postTraceLine("new");
    for (int i = 0; i < 999; ++i)
        popTraceLine();
    EXPECT_EQ(frontTraceLine(), "new");
}

TEST_F(TraceLines, KeepACopy)
{
    std::string line = "typed a";
    postTraceLine(line);
    line = "changed";
    EXPECT_EQ(frontTraceLine(), "typed a");
}

TEST_F(TraceLines, AnEmptyQueueHasNoFront)
{
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one list.
    for (const auto& call : {+[] { frontTraceLine(); }, +[] { popTraceLine(); }})
    {
        const Failure failure = failureOf(call);
        EXPECT_EQ(failure.text, "!traceLinesAreEmpty()");
        EXPECT_EQ(failure.fileName, "mkwtrace.cpp");
    }
}

TEST(ScoreCounter, AddsAndResets)
{
    MKWScoreCounter& counter = scoreCounter();
    EXPECT_EQ(&counter, &scoreCounter());
    counter.reset();
    EXPECT_EQ(counter.value(), 0);
    counter.add(100);
    counter.add(100);
    EXPECT_EQ(scoreCounter().value(), 200);
    counter.add(-50);
    EXPECT_EQ(scoreCounter().value(), 150);
    counter.reset();
    EXPECT_EQ(scoreCounter().value(), 0);
}

TEST(ScoreCounter, HoldsAtTheEndsOfTheRange)
{
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    const struct
    {
        std::int32_t start;
        std::int32_t points;
        std::int32_t expected;
    } cases[] = {
        {MAX - 100, 100, MAX},  // reaches the top exactly
        {MAX - 100, 101, MAX},  // one beyond
        {MAX, 15000, MAX},      // a pill at the top
        {MAX, MAX, MAX},
        {MAX, -1000, MAX - 1000}, // and down again
        {MIN + 100, -100, MIN},
        {MIN + 100, -101, MIN},
        {MIN, -15000, MIN},
        {MIN, MIN, MIN},
        {MIN, 1000, MIN + 1000},
        {MAX, MIN, -1},
        {MIN, MAX, -1},
    };
    MKWScoreCounter& counter = scoreCounter();
    for (const auto& c : cases)
    {
        counter.reset();
        // From zero, adding the start value reaches it without clamping, even at MIN or MAX.
        counter.add(c.start);
        ASSERT_EQ(counter.value(), c.start);
        // Terms of opposite sign cannot leave the range: MAX + MIN is exactly -1, while MAX - 100
        // + 101 has to stop at MAX.
        counter.add(c.points);
        EXPECT_EQ(counter.value(), c.expected) << c.start << " + " << c.points;
    }
    counter.reset();
}
} // namespace
