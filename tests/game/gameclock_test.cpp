/*
 * Moves the fake kernel's counter by hand and checks how the game clock turns those steps into
 * game time and a mean frame time. The counter runs at a million counts a second. Every test
 * starts from a reset kernel and a newly opened clock, so no history leaks between tests.
 */
#include "game/mkwgameclock.h"
#include "platform/fake/fakekernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class GameClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::resetKernel();
        openGameClock();
    }
    void TearDown() override
    {
        closeGameClock();
        fake::resetKernel();
    }

    // One update after the wall clock moved by seconds.
    static void update(double seconds)
    {
        // Adding 0.5 rounds to the nearest count instead of truncating: 0.02 adds exactly 20000.
        fake::kernel().counter += static_cast<std::int64_t>(seconds * 1000000.0 + 0.5);
        updateGameClock();
    }
};

TEST_F(GameClock, StartsAtZeroAndAFirstUpdateAveragesOneDelta)
{
    EXPECT_EQ(gameTime(), 0.0);
    EXPECT_EQ(frameTime(), 0.0);
    update(0.02);
    EXPECT_NEAR(frameTime(), 0.02, 1e-12);
    EXPECT_NEAR(gameTime(), 0.02, 1e-12);
}

TEST_F(GameClock, LongDeltasCountAsATenthOfASecond)
{
    for (int i = 1; i <= 5; ++i)
    {
        update(0.25);
        EXPECT_NEAR(frameTime(), 0.1, 1e-12);
        EXPECT_NEAR(gameTime(), 0.1 * i, 1e-12);
    }
}

TEST_F(GameClock, OneLongDeltaRaisesTheMeanOfTheNextSixtyUpdates)
{
    for (int i = 0; i < 60; ++i)
        update(0.02);
    update(0.5);
    // Mean of 59 deltas of 0.02 and one of 0.5 cut to 0.1: 1.28 / 60, about 0.02133.
    EXPECT_NEAR(frameTime(), 0.02 + (0.1 - 0.02) / 60.0, 1e-12);
    for (int i = 0; i < 59; ++i)
        update(0.02);
    EXPECT_NEAR(frameTime(), 0.02 + (0.1 - 0.02) / 60.0, 1e-12) << "still inside the last 60";
    update(0.02);
    EXPECT_NEAR(frameTime(), 0.02, 1e-12) << "the 61st update drops it";
}

TEST_F(GameClock, ResetForgetsTheHistoryAndTheTimeBeforeIt)
{
    update(0.1);
    update(0.1);
    // These three seconds pass before the reset, so they must not appear in the next delta.
    fake::kernel().counter += 3000000;
    resetGameClock();
    EXPECT_EQ(gameTime(), 0.0);
    EXPECT_EQ(frameTime(), 0.0);
    update(0.01);
    EXPECT_NEAR(frameTime(), 0.01, 1e-12) << "only the delta since the reset counts";
    EXPECT_NEAR(gameTime(), 0.01, 1e-12);
}
} // namespace
