#include "game/mkwscorecounter.h"

void MKWScoreCounter::add(std::int32_t points)
{
    mValue += points;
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
