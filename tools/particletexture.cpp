/*
 * Draws a 4 by 4 sheet of glowing sprites, one shape per row and one main hue per column. glow
 * turns a point's distance from the cell centre into an intensity, shapes it by row, and scales
 * the hue by it. The noise seed depends on the cell alone, so the sheet is repeatable.
 */
#include "tools/canvas.h"
#include "tools/noise.h"
#include "tools/shapes.h"
#include "tools/textures.h"

#include <array>
#include <cmath>

namespace tools
{
namespace
{
constexpr int SIDE = 512;
constexpr int GRID = 4;
constexpr double CENTRE = SIDE / GRID / 2.0;
// Cells are 128 texels wide, so this leaves 4 empty texels at each edge between neighbouring
// sprites.
constexpr double REACH = 60.0;   // nothing beyond this distance from the cell centre
constexpr float PEAK = 0.38f;    // brightest contribution per channel

constexpr std::array<std::uint32_t, 4> HUES = {0x3C78FF, 0x8A4CFF, 0x22C8C0, 0xD040C8};

double bell(double d)
{
    if (d >= REACH)
        return 0.0;
    // Falls smoothly from 1 at the centre to 0 at REACH; at distance 30 it is 0.75 cubed, about
    // 0.42.
    const double q = 1.0 - (d / REACH) * (d / REACH);
    return q * q * q;
}

// Rows: soft glow, ring, smoke puff, swirl; columns: blue, violet, teal, magenta.
Rgba glow(int column, int row, double x, double y)
{
    const double dx = x - CENTRE, dy = y - CENTRE;
    const double d = std::hypot(dx, dy);
    const double b = bell(d);
    if (b <= 0.0)
        return {};
    const auto seed = static_cast<std::uint32_t>(row * GRID + column + 1);
    double intensity = 0.0;
    switch (row)
    {
    case 0:
        intensity = b;
        break;
    case 1:
        // The ring peaks at distance 30, and the last factor brings it down to zero at the rim.
        intensity = (0.85 * std::exp(-std::pow((d - 30.0) / 10.0, 2.0)) + 0.3 * b) * std::min(1.0, 4.0 * b);
        break;
    case 2:
    {
        const double n = fractalNoise(dx / 22.0, dy / 22.0, 4, seed);
        intensity = b * std::clamp(0.6 + 0.9 * n, 0.0, 1.0) * 1.25;
        break;
    }
    default:
    {
        // The noise coordinates turn by 2.4 radians at the centre and hardly at all near the rim,
        // which bends the pattern into a swirl.
        const double twist = 2.4 * (1.0 - d / REACH);
        const double c = std::cos(twist), s = std::sin(twist);
        const double n = fractalNoise((dx * c - dy * s) / 16.0, (dx * s + dy * c) / 16.0, 4, seed);
        intensity = std::pow(b, 0.8) * std::clamp(0.5 + 1.1 * n, 0.0, 1.0) * 1.2;
        break;
    }
    }
    const float a = PEAK * static_cast<float>(std::min(1.0, intensity));
    // Neighbouring hues lean towards each other from cell to cell.
    const Rgba hue = mixColour(colour(HUES[static_cast<std::size_t>(column)]),
                               colour(HUES[static_cast<std::size_t>((column + 1) % GRID)]), 0.12f * static_cast<float>(row));
    return scaled(hue, a);
}
} // namespace

Image makeParticleTexture()
{
    return renderCells(SIDE, GRID, 2, glow);
}
} // namespace tools
