#include "game/mkwscorecounter.h"

#include <algorithm>
#include <limits>

void MKWScoreCounter::add(std::int32_t points)
{
    // The sum stops at the ends of the 32-bit range instead of wrapping round.
    const std::int64_t sum = static_cast<std::int64_t>(mValue) + points;
    mValue = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
}

void MKWScoreCounter::reset()
{
    mValue = 0;
}

std::int32_t MKWScoreCounter::value() const
{
    return mValue;
}

MKWScoreCounter& scoreCounter()
{
    static MKWScoreCounter counter;
    return counter;
}
