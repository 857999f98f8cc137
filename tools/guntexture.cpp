#include "tools/canvas.h"
#include "tools/shapes.h"
#include "tools/textures.h"

#include <cmath>

namespace tools
{
namespace
{
constexpr int SIDE = 64;
constexpr double CENTRE = SIDE / 2.0;
constexpr double HOLE = 0.28 * SIDE;   // clear, so the clip shows
constexpr double OUTER = 0.47 * SIDE;  // the shield's collapse radius
constexpr int SEGMENTS = 8;

Rgba turret(double x, double y)
{
    const double dx = x - CENTRE;
    const double dy = y - CENTRE;
    const double d = std::hypot(dx, dy);
    if (d < HOLE || d > OUTER)
        return {};
    const double angle = std::atan2(dy, dx);
    const double lightAlong = -(dx * 0.6 + dy * 0.8) / (d + 1e-9); // light from the top left
    const double sheen = 0.5 + 0.5 * std::cos(2.0 * (angle + 2.2));

    float shade;
    if (d < HOLE + 2.2)
        shade = static_cast<float>(0.30 - 0.18 * lightAlong); // inner lip, facing inwards
    else if (d > OUTER - 3.0)
        shade = static_cast<float>(0.55 + 0.30 * lightAlong); // outer bevel
    else
        shade = static_cast<float>(0.42 + 0.12 * sheen + 0.05 * lightAlong);

    // Radial grooves between the segments.
    const double segment = 2.0 * PI / SEGMENTS;
    const double local = std::remainder(angle + segment / 2, segment);
    const double grooveDistance = std::abs(local) * d;
    if (d > HOLE + 2.2 && d < OUTER - 3.0)
        shade *= 0.45f + 0.55f * smoothstep(0.4f, 1.3f, static_cast<float>(grooveDistance));

    Rgba metal = mixColour(colour(0x101418), colour(0xB8C4CC), shade);

    // A bolt in the middle of every segment.
    const double boltAngle = std::round(angle / segment) * segment;
    const double boltRadius = (HOLE + OUTER) / 2.0 - 0.5;
    const double bx = boltRadius * std::cos(boltAngle), by = boltRadius * std::sin(boltAngle);
    const double bd = std::hypot(dx - bx, dy - by);
    if (bd < 2.4)
    {
        const double bl = -((dx - bx) * 0.6 + (dy - by) * 0.8) / 1.8;
        const Rgba bolt = mixColour(colour(0x20262C), colour(0xE0E8EC), static_cast<float>(0.5 + 0.4 * bl));
        metal = over(scaled(bolt, edgeCoverage(static_cast<float>(bd - 1.8))), metal);
    }

    // Four teal indicator lights on the outer bevel, on the diagonals.
    const double lampAngle = std::round((angle - PI / 4) / (PI / 2)) * (PI / 2) + PI / 4;
    const double lx = (OUTER - 1.6) * std::cos(lampAngle), ly = (OUTER - 1.6) * std::sin(lampAngle);
    const double ld = std::hypot(dx - lx, dy - ly);
    metal = over(scaled(colour(0x40F0D8), edgeCoverage(static_cast<float>(ld - 1.1))), metal);

    // A thin dark line at both edges.
    const float outline = std::max(smoothstep(1.0f, 0.0f, static_cast<float>(d - HOLE)),
                                   smoothstep(1.0f, 0.0f, static_cast<float>(OUTER - d)));
    metal = mixColour(metal, colour(0x06080A), 0.7f * outline);
    return metal;
}
} // namespace

Image makeGunTexture()
{
    return render(SIDE, SIDE, 4, turret);
}
} // namespace tools
