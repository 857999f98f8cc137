/*
 * Checks that chooseRasterThreads() fills in LP_NUM_THREADS only when it is unset. The variable
 * belongs to the whole process, so the fixture saves it before each test and restores it
 * afterwards.
 */
#include "platform/sdl/rasterthreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// Puts back the variable as the test found it.
class RasterThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept as a copy, because the tests change the environment that getenv points into. No
        // saved value means the variable was unset, and TearDown unsets it again.
        if (const char* value = std::getenv("LP_NUM_THREADS"))
            saved = value;
    }
    void TearDown() override
    {
        if (saved)
            setenv("LP_NUM_THREADS", saved->c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }
    static std::optional<std::string> value()
    {
        // Keeps an unset variable apart from one that is set, whatever its value.
        const char* v = std::getenv("LP_NUM_THREADS");
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::optional<std::string> saved;
};
} // namespace

TEST_F(RasterThreads, UnsetTakesTheCountThatFitsTheFrame)
{
    unsetenv("LP_NUM_THREADS");
    chooseRasterThreads();
    EXPECT_EQ(value(), std::to_string(RASTER_THREADS));
    chooseRasterThreads(); // a second device keeps it
    EXPECT_EQ(value(), std::to_string(RASTER_THREADS));
}

TEST_F(RasterThreads, TheUsersSettingStays)
{
    for (const char* users : {"0", "1", "15", ""})
    {
        setenv("LP_NUM_THREADS", users, 1);
        chooseRasterThreads();
        EXPECT_EQ(value(), users);
    }
}
