#include "foundation/rndseedtool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace
{
constexpr std::uint32_t SCRAMBLE = 0x5A6C9152;
} // namespace

TEST(RNDSeedTool, EveryCallAdvancesTheCounter)
{
    const std::uint32_t n = makeSeed(SEED_COUNTER) ^ SCRAMBLE;
    EXPECT_EQ(makeSeed(0), SCRAMBLE);
    EXPECT_EQ(makeSeed(SEED_YEAR), makeSeed(SEED_YEAR)); // calendar calls count too
    EXPECT_EQ(makeSeed(SEED_COUNTER) ^ SCRAMBLE, n + 4);
}

TEST(RNDSeedTool, CalendarFieldsAreUtc)
{
    const std::time_t now = std::time(nullptr);
    const std::tm utc = *std::gmtime(&now);
    // Fields that change at most once a day; a run across midnight UTC is not expected.
    EXPECT_EQ(makeSeed(SEED_YEAR) ^ SCRAMBLE, static_cast<std::uint32_t>(utc.tm_year));
    EXPECT_EQ(makeSeed(SEED_MONTH) ^ SCRAMBLE, static_cast<std::uint32_t>(utc.tm_mon));
    EXPECT_EQ(makeSeed(SEED_YEAR | SEED_MONTHDAY | SEED_WEEKDAY | SEED_YEARDAY) ^ SCRAMBLE,
              static_cast<std::uint32_t>(utc.tm_year + utc.tm_mday + utc.tm_wday + utc.tm_yday));
}

TEST(RNDSeedTool, ClockIsTheRoundedProcessorTime)
{
    const std::clock_t before = std::clock();
    const std::uint32_t value = makeSeed(SEED_CLOCK) ^ SCRAMBLE;
    const std::clock_t after = std::clock();
    EXPECT_GE(value, static_cast<std::uint32_t>(before));
    EXPECT_LE(value, static_cast<std::uint32_t>(after));
}
