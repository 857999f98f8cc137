/*
 * Supplies repeatable pseudo-random numbers and smooth two-dimensional noise. Rng::next advances
 * the state and the other draws build on it. The noise keeps no state: lattice hashes a grid
 * corner with the seed, valueNoise blends the four corners around a point, and fractalNoise sums
 * ever finer, fainter layers.
 */
#include "tools/noise.h"

#include <cmath>

namespace tools
{
std::uint64_t Rng::next()
{
    std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::integer(int low, int high)
{
    // high must not be below low; for -4 to 4 the remainder runs from 0 to 8.
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
}

namespace
{
double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // The low 24 bits map 0 to -1 and 16777215 to 1.
    return static_cast<double>(h & 0xFFFFFF) / 8388607.5 - 1.0;
}

double fade(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}
} // namespace

double valueNoise(double x, double y, std::uint32_t seed)
{
    // floor, unlike a plain cast, keeps cells even below zero: -0.25 lies in cell -1 at fraction
    // 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = fade(x - fx);
    const double ty = fade(y - fy);
    const double top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * tx;
    const double bottom = lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

double fractalNoise(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0.0;
    double amplitude = 0.5;
    for (int i = 0; i < octaves; ++i)
    {
        sum += amplitude * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        // Rotate between octaves so the lattice does not show.
        const double nx = 1.6 * x - 1.2 * y;
        // Together with nx this turns the point by about 37 degrees and doubles the frequency. It
        // still needs the old x, so x is replaced afterwards.
        y = 1.2 * x + 1.6 * y;
        x = nx;
        amplitude *= 0.5;
    }
    return sum;
}
} // namespace tools
