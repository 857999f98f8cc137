#pragma once

#include <gtest/gtest.h>

#include <cstdint>

namespace testsupport
{
// Two 0xAARRGGBB colours whose every channel is within 1 of the other's.
testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected);
} // namespace testsupport
