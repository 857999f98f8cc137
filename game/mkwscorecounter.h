#pragma once

// The player's score; it stays within the 32-bit range, held at its ends.

#include <cstdint>

class MKWScoreCounter
{
public:
    void add(std::int32_t points);
    void reset();
    std::int32_t value() const;

private:
    std::int32_t mValue = 0;
};

// The one counter, 0 at first.
MKWScoreCounter& scoreCounter();
