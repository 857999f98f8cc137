/*
 * Holds the colour arithmetic and the supersampling loop behind the textures. render calls a
 * shader at evenly spaced points in each pixel, averages the premultiplied results and only then
 * converts them to straight alpha, so transparent samples do not tint an edge. renderCells wraps
 * render and translates sheet positions into cell positions.
 */
#include "tools/canvas.h"

#include <algorithm>
#include <cmath>

namespace tools
{
Rgba colour(std::uint32_t rgb, float alpha)
{
    const float r = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(rgb & 0xFF) / 255.0f;
    return {r * alpha, g * alpha, b * alpha, alpha};
}

Rgba mixColour(Rgba from, Rgba to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Rgba scaled(Rgba c, float factor)
{
    return {c.r * factor, c.g * factor, c.b * factor, c.a * factor};
}

Rgba over(Rgba top, Rgba bottom)
{
    const float rest = 1.0f - top.a;
    return {top.r + bottom.r * rest, top.g + bottom.g * rest, top.b + bottom.b * rest, top.a + bottom.a * rest};
}

Rgba added(Rgba a, Rgba b)
{
    // Only alpha is capped here; colour channels may pass 1 until toArgb clamps them.
    return {a.r + b.r, a.g + b.g, a.b + b.b, std::min(1.0f, a.a + b.a)};
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float smoothstep(float edge0, float edge1, float v)
{
    // The edges must differ but may descend, which gives a falling ramp: with edges 1 and 0, v =
    // 0.25 gives t = 0.75 and a result of about 0.84.
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float edgeCoverage(float d)
{
    return clamp01(0.5f - d);
}

std::uint32_t toArgb(Rgba c)
{
    const float a = clamp01(c.a);
    const auto alpha = static_cast<std::uint32_t>(std::lround(a * 255.0f));
    // Leaving here also keeps the division by a below away from zero.
    if (alpha == 0)
        return 0u;
    auto channel = [a](float v) { return static_cast<std::uint32_t>(std::lround(clamp01(v / a) * 255.0f)); };
    return (alpha << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

Image render(std::int32_t columns, std::int32_t rows, int samples, const Shader& shade)
{
    Image image(columns, rows);
    const double step = 1.0 / samples;
    const float weight = 1.0f / static_cast<float>(samples * samples);
    for (std::int32_t row = 0; row < rows; ++row)
    {
        for (std::int32_t column = 0; column < columns; ++column)
        {
            Rgba sum;
            for (int j = 0; j < samples; ++j)
            {
                for (int i = 0; i < samples; ++i)
                {
                    // Points sit at the middle of their sub-squares: four samples give offsets
                    // 0.125, 0.375, 0.625 and 0.875.
                    const Rgba c = shade(column + (i + 0.5) * step, row + (j + 0.5) * step);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            }
            image.at(column, row) = toArgb(scaled(sum, weight));
        }
    }
    return image;
}

Image renderCells(std::int32_t side, int grid, int samples, const CellShader& shade)
{
    const double cell = static_cast<double>(side) / grid;
    return render(side, side, samples, [&](double x, double y) {
        // The cap keeps the index in range should the quotient round up to grid.
        const int column = std::min(grid - 1, static_cast<int>(x / cell));
        const int row = std::min(grid - 1, static_cast<int>(y / cell));
        return shade(column, row, x - column * cell, y - row * cell);
    });
}
} // namespace tools
