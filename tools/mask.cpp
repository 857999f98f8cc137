/*
 * Implements a grid of coverage values with smooth sampling, blurring, shrinking and padding. The
 * operations return a new mask and leave their input unchanged. They read through at, which yields
 * 0 outside the grid, so they need no border cases of their own; writes through ref are unchecked
 * and must stay inside.
 */
#include "tools/mask.h"

#include <cmath>

namespace tools
{
Mask::Mask(int columns, int rows) : width(columns), height(rows), values(static_cast<std::size_t>(columns) * rows, 0.0f)
{
}

float Mask::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0.0f;
    return values[static_cast<std::size_t>(y) * width + x];
}

float Mask::sample(double x, double y) const
{
    // Pixel centres lie at half coordinates: x = 2.5 reads column 2 alone, x = 3.0 the mean of
    // columns 2 and 3.
    const double fx = x - 0.5;
    const double fy = y - 0.5;
    // floor is needed for negative positions: -0.3 must give -1, where a plain cast would give 0.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const auto tx = static_cast<float>(fx - x0);
    const auto ty = static_cast<float>(fy - y0);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

namespace
{
std::vector<float> kernel(double sigma)
{
    // Three deviations on each side: sigma 6 gives radius 18 and 37 weights. sigma must be above
    // 0.
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> k(2 * radius + 1);
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i)
    {
        const double w = std::exp(-0.5 * i * i / (sigma * sigma));
        k[i + radius] = static_cast<float>(w);
        sum += w;
    }
    // Weights that add up to 1 leave the level of an even area unchanged.
    for (float& w : k)
        w = static_cast<float>(w / sum);
    return k;
}
} // namespace

Mask blurred(const Mask& mask, double sigma)
{
    // A Gaussian can be split into a horizontal and a vertical pass: 37 + 37 reads per pixel
    // instead of 37 * 37. Near the border the zeros outside darken the result.
    const std::vector<float> k = kernel(sigma);
    const int radius = static_cast<int>(k.size() / 2);
    Mask across(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
        {
            float sum = 0.0f;
            for (int i = -radius; i <= radius; ++i)
                sum += k[i + radius] * mask.at(x + i, y);
            across.ref(x, y) = sum;
        }
    Mask result(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
        {
            float sum = 0.0f;
            for (int i = -radius; i <= radius; ++i)
                sum += k[i + radius] * across.at(x, y + i);
            result.ref(x, y) = sum;
        }
    return result;
}

Mask reduced(const Mask& mask, int factor)
{
    // Rounds up so that a partial block is kept: width 10 with factor 4 gives 3 columns, the last
    // one averaged with zeros from outside.
    Mask result((mask.width + factor - 1) / factor, (mask.height + factor - 1) / factor);
    const float weight = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
        {
            float sum = 0.0f;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    sum += mask.at(x * factor + i, y * factor + j);
            result.ref(x, y) = sum * weight;
        }
    return result;
}

Mask padded(const Mask& mask, int margin)
{
    // A new mask is all 0, so only the inner part has to be copied.
    Mask result(mask.width + 2 * margin, mask.height + 2 * margin);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            result.ref(x + margin, y + margin) = mask.at(x, y);
    return result;
}
} // namespace tools
