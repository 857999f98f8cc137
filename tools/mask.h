#pragma once

#include <vector>

namespace tools
{
// A grid of coverage values in 0..1; outside the grid everything is 0.
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Mask() = default;
    Mask(int columns, int rows);

    float at(int x, int y) const;
    float& ref(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    // Bilinear, with pixel i covering [i, i + 1).
    float sample(double x, double y) const;
};

// Gaussian blur of the given deviation in pixels; the mask keeps its size.
Mask blurred(const Mask& mask, double sigma);
// The mean of each factor × factor block.
Mask reduced(const Mask& mask, int factor);
// Padded by margin pixels of 0 on every side.
Mask padded(const Mask& mask, int margin);
} // namespace tools
