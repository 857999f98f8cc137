/*
 * Compares two packed colours byte by byte, alpha included, and puts both values into the failure
 * message.
 */
#include "tests/platform/nearcolour.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport
{
testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected)
{
    // The casts to int come before the subtraction, so 0x7F against 0x80 gives -1 and not a huge
    // unsigned number.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 1)
        {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08x is not 0x%08x", actual, expected);
            return testing::AssertionFailure() << text;
        }
    return testing::AssertionSuccess();
}
} // namespace testsupport
