/*
 * Draws a four by four sheet of stars, where the row picks the ray pattern and the column the tint
 * and ray length. The light at a point is the sum of a core, a halo and the rays; it is capped,
 * windowed and then used to scale the tint.
 */
#include "tools/canvas.h"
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
// A cell is 512 / 4 = 128 pixels wide, so its centre is at 64 and a reach of 60 leaves 4 empty
// pixels on each side.
constexpr double CENTRE = SIDE / GRID / 2.0;
constexpr double REACH = 60.0;

// Columns: white, pale yellow, pale blue, pink.
constexpr std::array<std::uint32_t, 4> TINTS = {0xFFFFFF, 0xFFF0B8, 0xC0DCFF, 0xFFC4E6};

// One set of evenly spaced rays: the offset is in radians, length and width are in pixels, and a
// count of 0 draws nothing.
struct Rays
{
    int count;
    double offset;
    double length;
    double width;
};

// Rows: four, six and eight points, and four long with four short between them.
constexpr std::array<std::array<Rays, 2>, 4> STYLES = {{
    {{{4, 0.0, 58, 2.6}, {0, 0, 0, 0}}},
    {{{6, PI / 2, 52, 2.4}, {0, 0, 0, 0}}},
    {{{8, 0.0, 48, 2.1}, {0, 0, 0, 0}}},
    {{{4, 0.0, 58, 2.6}, {4, PI / 4, 30, 1.8}}},
}};

double rays(const Rays& rays, double lengthScale, double dx, double dy)
{
    double sum = 0.0;
    for (int k = 0; k < rays.count; ++k)
    {
        const double angle = rays.offset + k * 2.0 * PI / rays.count;
        const double ux = std::cos(angle), uy = std::sin(angle);
        const double along = dx * ux + dy * uy;
        const double length = rays.length * lengthScale;
        // Drops points behind the ray's start or past its tip, which also keeps fall positive for
        // the fractional power below.
        if (along <= 0.0 || along >= length)
            continue;
        const double across = std::abs(dx * uy - dy * ux);
        const double fall = 1.0 - along / length;
        const double width = rays.width * fall + 0.35;
        sum += std::exp(-std::pow(across / width, 2.0)) * std::pow(fall, 1.5);
    }
    return sum;
}

Rgba star(int column, int row, double x, double y)
{
    const double dx = x - CENTRE, dy = y - CENTRE;
    const double d = std::hypot(dx, dy);
    if (d >= REACH)
        return {};
    // Brings the light smoothly to zero at REACH; halfway out, at 30, it is 0.75 squared, or 0.56.
    const double window = std::pow(1.0 - (d / REACH) * (d / REACH), 2.0);
    const double lengthScale = 0.8 + 0.06 * column;
    const double core = std::exp(-std::pow(d / 4.0, 2.0));
    const double halo = 0.2 * std::exp(-std::pow(d / 18.0, 2.0));
    double light = core + halo;
    for (const Rays& r : STYLES[static_cast<std::size_t>(row)])
        light += rays(r, lengthScale, dx, dy);
    const float a = static_cast<float>(std::min(1.0, light) * window);
    // The centre burns out to white: within about 2 pixels core * 1.3 exceeds 1 and the tint is
    // gone.
    const Rgba tint = mixColour(colour(TINTS[static_cast<std::size_t>(column)]), colour(0xFFFFFF),
                                static_cast<float>(std::min(1.0, core * 1.3)));
    return scaled(tint, a);
}
} // namespace

Image makeStarTexture()
{
    return renderCells(SIDE, GRID, 2, star);
}
} // namespace tools
