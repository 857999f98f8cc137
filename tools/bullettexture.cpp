/*
 * Draws four soft round dots on a 32-pixel sheet, each white at its core and fading through its
 * hue to nothing.
 */
#include "tools/canvas.h"
#include "tools/textures.h"

#include <array>
#include <cmath>

namespace tools
{
namespace
{
constexpr int SIDE = 32;
constexpr int GRID = 2;
constexpr double CENTRE = SIDE / GRID / 2.0;

// Cells (0,0) red, (1,0) green, (0,1) blue, (1,1) purple: the cursor's hues.
constexpr std::array<std::uint32_t, 4> HUES = {0xFE015A, 0x90FF00, 0x008AFF, 0xD200FF};

Rgba ball(int column, int row, double x, double y)
{
    const float d = static_cast<float>(std::hypot(x - CENTRE, y - CENTRE));
    // The edges are in descending order: alpha falls from 1 at 3.6 pixels to 0 at 6.9, within the
    // cell's half width of 8.
    const float alpha = smoothstep(6.9f, 3.6f, d);
    if (alpha <= 0.0f)
        return {};
    const Rgba hue = colour(HUES[static_cast<std::size_t>(row * GRID + column)]);
    const Rgba c = mixColour(colour(0xFFFFFF), hue, smoothstep(0.8f, 4.0f, d));
    return scaled(c, alpha);
}
} // namespace

Image makeBulletTexture()
{
    return renderCells(SIDE, GRID, 4, ball);
}
} // namespace tools
