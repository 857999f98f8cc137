/*
 * Checks makeSeed by undoing its final XOR and comparing the rest with sources read separately.
 * The time and the call counter both move between calls, so sourcesOf works out the counter in
 * advance and keeps only a seed made within a single second. The tests compare differences and
 * rely on no starting count.
 */
#include "foundation/rndseedtool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace
{
constexpr std::uint32_t SCRAMBLE = 0x5A6C9152;

struct Sources
{
    std::uint32_t value;   // makeSeed(flags) unscrambled
    std::uint32_t counter; // the counter of that call
    std::tm utc;           // the UTC time of the same second
};

// Retried when the second turns during the call.
Sources sourcesOf(std::uint32_t flags)
{
    for (;;)
    {
        // One more than the counter just read, because the makeSeed call below advances it again.
        // A retry has to read it anew, as the failed attempt used up two counts.
        const std::uint32_t counter = (makeSeed(SEED_COUNTER) ^ SCRAMBLE) + 1;
        const std::time_t before = std::time(nullptr);
        const std::uint32_t value = makeSeed(flags) ^ SCRAMBLE;
        if (std::time(nullptr) == before)
            return {value, counter, *std::gmtime(&before)};
    }
}
} // namespace

TEST(RNDSeedTool, EveryCallAdvancesTheCounter)
{
    const std::uint32_t n = makeSeed(SEED_COUNTER) ^ SCRAMBLE;
    EXPECT_EQ(makeSeed(0), SCRAMBLE);
    EXPECT_EQ(makeSeed(SEED_YEAR), makeSeed(SEED_YEAR)); // calendar calls count too
    // makeSeed(0) took n + 1, the two year calls n + 2 and n + 3, and this call n + 4.
    EXPECT_EQ(makeSeed(SEED_COUNTER) ^ SCRAMBLE, n + 4);
}

TEST(RNDSeedTool, CalendarFieldsAreUtc)
{
    const struct
    {
        const char* name;
        std::uint32_t flag;
        int std::tm::*field;
    } cases[] = {
        {"Second", 0x4, &std::tm::tm_sec},     {"Minute", 0x8, &std::tm::tm_min},
        {"Hour", 0x10, &std::tm::tm_hour},     {"Weekday", 0x20, &std::tm::tm_wday},
        {"Monthday", 0x40, &std::tm::tm_mday}, {"Yearday", 0x80, &std::tm::tm_yday},
        {"Month", 0x100, &std::tm::tm_mon},    {"Year", 0x200, &std::tm::tm_year},
    };
    for (const auto& c : cases)
    {
        const Sources s = sourcesOf(c.flag);
        // Fields are added as std::tm holds them: January is 0 and years count from 1900, so 2024
        // gives 124.
        EXPECT_EQ(s.value, static_cast<std::uint32_t>(s.utc.*c.field)) << c.name;
    }
}

TEST(RNDSeedTool, TheCoresFlagsAddEverySourceButTheMonth)
{
    // 0x2FF less the clock, which cannot be predicted.
    const Sources s = sourcesOf(0x2FE);
    const std::tm& t = s.utc;
    EXPECT_EQ(s.value, s.counter + static_cast<std::uint32_t>(t.tm_sec + t.tm_min + t.tm_hour + t.tm_wday + t.tm_mday +
                                                              t.tm_yday + t.tm_year));
}

TEST(RNDSeedTool, ClockIsTheRoundedProcessorTime)
{
    const std::clock_t before = std::clock();
    const std::uint32_t value = makeSeed(SEED_CLOCK) ^ SCRAMBLE;
    const std::clock_t after = std::clock();
    // Processor time does not run backwards, so the readings on both sides bound the value.
    EXPECT_GE(value, static_cast<std::uint32_t>(before));
    EXPECT_LE(value, static_cast<std::uint32_t>(after));
}
