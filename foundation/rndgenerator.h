#pragma once

#include <cstdint>

// Generator identifiers; the valid ones lie strictly between FIRST_GENERATOR and LAST_GENERATOR.
constexpr std::int32_t FIRST_GENERATOR = 0;
constexpr std::int32_t NULL_GENERATOR = 1;
constexpr std::int32_t PARK_MILLER_GENERATOR = 2;
constexpr std::int32_t REGISTER256_GENERATOR = 3;
constexpr std::int32_t LAST_GENERATOR = 4;

// A generator of uniform doubles in [0, 1) with a stack of saved states.
class RNDGenerator
{
public:
    virtual ~RNDGenerator() noexcept(false) = default;

    virtual double next() = 0;
    // Restores the state saved last and drops it from the stack.
    virtual void popState() = 0;
    virtual void pushState() = 0;
    virtual void setSeed(std::int32_t seed) = 0;
    // A heap copy, state and stack included; the caller owns it.
    virtual RNDGenerator* clone() const = 0;
};
