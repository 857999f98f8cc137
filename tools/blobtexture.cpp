/*
 * Draws a 256-pixel sheet of sixteen glossy jelly balls, one hue per row and one surface variant
 * per column. For each sample point renderCells passes blob the cell and the position within it.
 * blob finds the wavy outline there, shades the point as part of a sphere, lays bubbles and
 * highlights over it and finally multiplies by the outline's coverage. Colours stay premultiplied
 * throughout, so the layers can be stacked with over.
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
constexpr int SIDE = 256;
constexpr int GRID = 4;
constexpr double CENTRE = SIDE / GRID / 2.0;
constexpr double RADIUS = 29.8;

// Rows: red, green, blue, purple, as the explosions and the cursor show them.
constexpr std::array<std::uint32_t, 4> HUES = {0xFE015A, 0x90FF00, 0x008AFF, 0xD200FF};

struct Bubble
{
    double x, y, r;
};

// The lumps are fractions of RADIUS. The turns count waves around the rim and must be whole
// numbers, or the outline would jump where atan2 wraps from pi to -pi.
struct Variant
{
    double lump1, turns1, phase1, lump2, turns2, phase2;
    double highlightX, highlightY, highlightW, highlightH;
    std::array<Bubble, 3> bubbles; // r 0: none
};

constexpr std::array<Variant, 4> VARIANTS = {{
    {0.000, 3, 0.0, 0.000, 5, 0.0, -10, -12, 7.5, 4.5, {{{9, 8, 4.5}, {0, 0, 0}, {0, 0, 0}}}},
    {0.022, 3, 0.7, 0.010, 7, 2.0, -11, -10, 6.5, 4.0, {{{6, 11, 3.5}, {12, -1, 2.5}, {0, 0, 0}}}},
    {0.016, 5, 1.9, 0.008, 2, 0.4, -8, -13, 8.0, 4.0, {{{-4, 12, 3.0}, {10, 6, 2.2}, {3, -3, 1.8}}}},
    {0.020, 4, 2.6, 0.012, 6, 1.1, -12, -8, 6.0, 5.0, {{{10, 10, 6.0}, {-9, 7, 2.0}, {0, 0, 0}}}},
}};

Rgba blob(int column, int row, double x, double y)
{
    const Variant& v = VARIANTS[static_cast<std::size_t>(column)];
    const double dx = x - CENTRE;
    const double dy = y - CENTRE;
    const double d = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    const double edge =
        RADIUS * (1.0 + v.lump1 * std::sin(v.turns1 * angle + v.phase1) + v.lump2 * std::sin(v.turns2 * angle + v.phase2));
    // Lumps adding up to 0.032 could push the rim to 29.8 * 1.032 = 30.75; the cap ends every ball
    // near 30.2, inside the cell's half width of 32.
    const float cover = edgeCoverage(static_cast<float>(d - std::min(edge, 30.2)));
    if (cover <= 0.0f)
        return {};

    // In the soft fringe d can exceed edge, so the limit keeps the root's argument positive.
    const double q = std::min(d / edge, 0.999);
    const double nx = dx / edge, ny = dy / edge, nz = std::sqrt(1.0 - q * q);
    const double lx = -0.45, ly = -0.6, lz = 0.66;
    const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    const Rgba hue = colour(HUES[static_cast<std::size_t>(row)]);
    const Rgba white = colour(0xFFFFFF);
    const Rgba deep = colour(0x000000);

    // Jelly body: lit from the top left, glowing inside towards the bottom right.
    float shade = static_cast<float>(0.55 + 0.5 * diffuse);
    // The offsets by column and row take each ball's mottling from a different part of the noise
    // field.
    shade *= static_cast<float>(1.0 + 0.07 * fractalNoise(x / 7.0 + column * 13, y / 7.0 + row * 7, 3, 11u));
    Rgba body = mixColour(deep, hue, std::min(shade, 1.0f));
    if (shade > 1.0f)
        body = mixColour(hue, white, (shade - 1.0f) * 0.6f);
    const double glow = std::exp(-((dx - 7) * (dx - 7) + (dy - 7) * (dy - 7)) / 180.0);
    body = mixColour(body, mixColour(hue, white, 0.35f), static_cast<float>(0.45 * glow));
    body = mixColour(body, deep, 0.35f * smoothstep(0.78f, 1.0f, static_cast<float>(q)));
    // At distance d, dx + dy is at most 1.4142 * d, so this runs from 0 to 1 towards the bottom
    // right; the tiny addend prevents 0 / 0 at the centre.
    const double backLight = std::max(0.0, (dx + dy) / (d * 1.4142 + 1e-9));
    body = mixColour(body, mixColour(hue, white, 0.5f), static_cast<float>(0.5 * backLight) * smoothstep(0.84f, 0.97f, static_cast<float>(q)));
    body.a = 1.0f;
    // The middle is 86 percent opaque; opacity becomes full at 0.92 of the radius.
    body = scaled(body, 0.86f + 0.14f * smoothstep(0.5f, 0.92f, static_cast<float>(q)));

    // Bubbles inside the jelly.
    for (const Bubble& b : v.bubbles)
    {
        if (b.r <= 0)
            continue;
        const double bd = std::hypot(dx - b.x, dy - b.y);
        if (bd < b.r + 0.5)
        {
            const float inside = edgeCoverage(static_cast<float>(bd - b.r));
            const float ring = smoothstep(static_cast<float>(b.r * 0.45), static_cast<float>(b.r), static_cast<float>(bd));
            body = over(scaled(mixColour(hue, white, 0.25f + 0.35f * ring), 0.45f * inside), body);
            const double sd = std::hypot(dx - b.x + b.r * 0.4, dy - b.y + b.r * 0.4);
            body = over(scaled(white, 0.8f * edgeCoverage(static_cast<float>(sd - b.r * 0.28))), body);
        }
    }

    // Specular sheen and a crisp window highlight.
    const double rz = 2.0 * (nx * lx + ny * ly + nz * lz) * nz - lz;
    body = over(scaled(white, static_cast<float>(0.55 * std::pow(std::max(0.0, rz), 30.0))), body);
    // Turns the offset by about 40 degrees so the highlight's ellipse lies aslant; h is 1 on its
    // border.
    const double hx = (dx - v.highlightX) * 0.766 + (dy - v.highlightY) * 0.643;
    const double hy = -(dx - v.highlightX) * 0.643 + (dy - v.highlightY) * 0.766;
    const double h = std::hypot(hx / v.highlightW, hy / v.highlightH);
    body = over(scaled(white, 0.85f * smoothstep(1.0f, 0.7f, static_cast<float>(h))), body);

    // Coverage comes last so that it trims the highlights along with the body.
    return scaled(body, cover);
}
} // namespace

Image makeBlobTexture()
{
    return renderCells(SIDE, GRID, 4, blob);
}
} // namespace tools
