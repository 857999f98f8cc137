#pragma once

#include <cstdint>

namespace tools
{
// A small fixed-seed generator (splitmix64), the same on every machine.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : mState(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    int integer(int low, int high); // inclusive

private:
    std::uint64_t mState;
};

// Smooth value noise in about -1..1, and its sum over octaves.
double valueNoise(double x, double y, std::uint32_t seed);
double fractalNoise(double x, double y, int octaves, std::uint32_t seed);
} // namespace tools
