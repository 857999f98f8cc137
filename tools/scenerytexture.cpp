/*
 * Computes the scenery picture point by point: a position is made polar for the spiral arms and
 * rotated for the noise, the results add up to one brightness level, and that level picks the
 * colour.
 */
#include "tools/canvas.h"
#include "tools/noise.h"
#include "tools/shapes.h"
#include "tools/textures.h"

#include <cmath>

namespace tools
{
namespace
{
constexpr int SIDE = 1024;
constexpr double HALF = SIDE / 2.0;

// A dark, murky whirlpool around the gun: three spiral arms over swirled noise.
Rgba well(double x, double y)
{
    const double ux = (x - HALF) / HALF, uy = (y - HALF) / HALF;
    const double r = std::hypot(ux, uy);
    const double angle = std::atan2(uy, ux);

    // The 0.04 keeps the logarithm finite at the centre, and the whole factor 3 hides the jump of
    // atan2 between pi and -pi.
    const double arms = 0.5 + 0.5 * std::cos(3.0 * (angle - 2.2 * std::log(r + 0.04)));
    // Turns the noise by 3.2 * 1.44 = 4.6 radians at the centre, easing to none from r = 1.2
    // outwards.
    const double twist = 3.2 * std::pow(std::max(0.0, 1.2 - r), 2.0);
    const double c = std::cos(twist), s = std::sin(twist);
    const double sx = ux * c - uy * s, sy = ux * s + uy * c;
    const double murk = fractalNoise(sx * 3.5, sy * 3.5, 5, 7u);
    const double silt = fractalNoise(sx * 9.0 + 5.0, sy * 9.0, 3, 19u);

    // Darkens the eye: at r = 0.175 reach is 0.5, which halves the arms and scales the level by
    // 0.725.
    const double reach = std::min(1.0, r / 0.35);
    double level = 0.42 + 0.30 * arms * reach + 0.45 * murk + 0.12 * silt;
    level *= 0.45 + 0.55 * reach;
    level = std::clamp(level, 0.0, 1.0);

    const float t = static_cast<float>(level);
    Rgba deep = mixColour(colour(0x040A0C), colour(0x163234), t);
    deep = mixColour(deep, colour(0x3A5A50), smoothstep(0.65f, 1.0f, t));
    const float mud = clamp01(static_cast<float>(0.5 + 0.8 * fractalNoise(sx * 2.0 + 11.0, sy * 2.0, 3, 23u)));
    return mixColour(deep, mixColour(deep, colour(0x2C2616), t), 0.5f * mud);
}
} // namespace

Image makeSceneryTexture()
{
    return render(SIDE, SIDE, 2, well);
}
} // namespace tools
