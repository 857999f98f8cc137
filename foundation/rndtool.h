#pragma once

#include <cstdint>

// The one object through which the system draws random values.
class RNDTool
{
public:
    virtual ~RNDTool() noexcept(false) = default;

    // A normal deviate with the given mean and standard deviation.
    virtual double gaussian(double mean, double deviation) = 0;
    virtual void popState() = 0;
    // True with probability p.
    virtual bool chance(double p) = 0;
    virtual void pushState() = 0;
    // The seed's whole part, taken modulo 2^32, reseeds the generator.
    virtual void setSeed(double seed) = 0;
    // In [low, high) for low < high.
    virtual double uniformReal(double low, double high) = 0;
    // In [low, high], each value equally likely.
    virtual std::int32_t uniformInteger(std::int32_t low, std::int32_t high) = 0;
    // A heap copy; the caller owns it.
    virtual RNDTool* clone() const = 0;
};
