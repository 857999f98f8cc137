/*
 * Draws a 256-pixel logo: a round emblem showing a mountain lake, a name in metallic letters below
 * it and a thin line near the bottom. makeMakerTexture prepares the lettering once, as a mask and
 * a blurred copy, and its lambda then composes each sample point from back to front: emblem,
 * shadow, letters, line. scene supplies the picture within the emblem's ring and tests its shapes
 * from far to near, so that nearer ones replace those behind.
 */
#include "tools/canvas.h"
#include "tools/shapes.h"
#include "tools/textures.h"
#include "tools/typeface.h"

#include <cmath>

namespace tools
{
namespace
{
constexpr int SIDE = 256;
constexpr double EMBLEM_X = SIDE / 2.0;
constexpr double EMBLEM_Y = 76.0;
constexpr double EMBLEM_RADIUS = 60.0;
constexpr double RING = 5.5;
constexpr double SHORE = 92.0;
constexpr double NAME_WIDTH = 196.0;
constexpr double NAME_TOP = 146.0;
constexpr double BASE_Y = 247.0;
constexpr int MARGIN = 8;

bool spruce(double x, double y, double cx, double baseY, double height)
{
    // Three overlapping triangles, each half the height tall and starting 0.26 of the height above
    // the last, so the tip is at 0.52 + 0.5 = 1.02 of the height.
    const double w = height * 0.38;
    for (int tier = 0; tier < 3; ++tier)
    {
        const double tierBase = baseY - tier * height * 0.26;
        const double tierTop = tierBase - height * 0.5;
        const double tierWidth = w * (1.0 - 0.22 * tier);
        if (inTriangle(x, y, cx - tierWidth, tierBase, cx + tierWidth, tierBase, cx, tierTop))
            return true;
    }
    return false;
}

// The lake under the peaks, seen through the roundel.
Rgba scene(double x, double y)
{
    const double peakX = EMBLEM_X + 6, peakY = 34;
    const bool bigPeak = inTriangle(x, y, peakX - 58, SHORE, peakX + 50, SHORE, peakX, peakY);
    const bool smallPeak = inTriangle(x, y, EMBLEM_X - 70, SHORE, EMBLEM_X - 2, SHORE, EMBLEM_X - 34, 56);
    if (y < SHORE)
    {
        // The gradient starts at 16, the top of the emblem: 76 - 60.
        Rgba sky = mixColour(colour(0x1A3A56), colour(0x2E6478), static_cast<float>((y - 16) / (SHORE - 16)));
        if (smallPeak)
            sky = mixColour(colour(0x34546C), colour(0x4A6E84), static_cast<float>((y - 56) / 36));
        if (bigPeak)
        {
            sky = mixColour(colour(0x6E90A8), colour(0x3A5A70), static_cast<float>((y - peakY) / (SHORE - peakY)));
            // Snow covers the summit; the sine makes its lower edge wander between 15 and 18
            // pixels below the peak, where the first test cuts it off.
            if (y < peakY + 18 && (y - peakY) < 18 - 3 * std::sin((x - peakX) * 0.5))
                sky = colour(0xE8F2F8);
        }
        if (spruce(x, y, EMBLEM_X - 44, SHORE + 1, 26) || spruce(x, y, EMBLEM_X - 30, SHORE + 1, 20) ||
            spruce(x, y, EMBLEM_X + 40, SHORE + 1, 24) || spruce(x, y, EMBLEM_X + 54, SHORE + 1, 18))
            sky = colour(0x0C2A24);
        return sky;
    }
    // Water with the peak's reflection and silver ripple lines.
    Rgba water = mixColour(colour(0x1C4A5C), colour(0x0A2030), static_cast<float>((y - SHORE) / 42));
    // The peak mirrored at the shore: its tip would be at 2 * 92 - 34 = 150, below the visible
    // circle, so only the upper part of the reflection shows.
    if (inTriangle(x, y, peakX - 58, SHORE, peakX + 50, SHORE, peakX, 2 * SHORE - peakY))
        water = mixColour(water, colour(0x6E90A8), 0.28f);
    for (int i = 0; i < 3; ++i)
    {
        // Ripples at 101, 111 and 121, with half lengths 34, 25 and 16.
        const double lineY = SHORE + 9 + i * 10;
        const double halfLength = 34 - i * 9;
        const double d = segmentDistance(x, y, EMBLEM_X - halfLength, lineY, EMBLEM_X + halfLength, lineY);
        water = over(scaled(colour(0xA8D0DC), edgeCoverage(static_cast<float>(d - 0.9))), water);
    }
    return water;
}
} // namespace

Image makeMakerTexture()
{
    const Typeface face(fontPath("DejaVuSans-Bold.ttf"));
    const Typeface::Line line = face.line(U"TARNHOLT", 160, 18.0);
    // The border of 32 mask pixels gives the blur room to spread, since blurred keeps the size and
    // would otherwise cut the shadow off at the letters' box.
    const Mask name = padded(line.mask, MARGIN * 4);
    const Mask outline = blurred(name, 6.0);
    // Sheet pixels per mask pixel, taken from the unpadded width so that the letters themselves
    // span NAME_WIDTH.
    const double scale = NAME_WIDTH / line.mask.width;
    const double nameLeft = (SIDE - NAME_WIDTH) / 2.0;
    const double nameHeight = line.mask.height * scale;

    return render(SIDE, SIDE, 4, [&](double x, double y) {
        Rgba c;
        const double d = std::hypot(x - EMBLEM_X, y - EMBLEM_Y);
        // The extra pixel takes in the antialiased rim, which reaches half a pixel beyond the
        // radius.
        if (d < EMBLEM_RADIUS + 1.0)
        {
            const float t = static_cast<float>((y - (EMBLEM_Y - EMBLEM_RADIUS)) / (2 * EMBLEM_RADIUS));
            const Rgba silver = mixColour(colour(0xF0F6FA), colour(0x6C8490), t);
            if (d < EMBLEM_RADIUS - RING)
                c = scene(x, y);
            else
                c = silver;
            // The dark groove is centred on the radius where scene meets silver, and so hides that
            // hard switch.
            const float groove = smoothstep(1.2f, 0.0f, static_cast<float>(std::abs(d - (EMBLEM_RADIUS - RING))));
            c = mixColour(c, colour(0x0A1820), 0.8f * groove);
            c = scaled(c, edgeCoverage(static_cast<float>(d - EMBLEM_RADIUS)));
        }

        // Maps the sheet back to the padded mask: x = 30, the left end of the name, gives 32, the
        // first column inside the border.
        const double mx = (x - nameLeft) / scale + MARGIN * 4;
        const double my = (y - NAME_TOP) / scale + MARGIN * 4;
        const float letters = name.sample(mx, my);
        // The factor strengthens the faint blur: a blurred value of 0.25 already gives full
        // shadow.
        const float shadow = std::min(1.0f, 4.0f * outline.sample(mx, my));
        // The blur spreads outwards from the letters, so skipping points without shadow loses no
        // lettering.
        if (shadow > 0.0f)
        {
            const float t = clamp01(static_cast<float>((y - NAME_TOP) / nameHeight));
            const Rgba metal = mixColour(colour(0xF4F8FA), colour(0x8AA4B2), t);
            c = over(scaled(colour(0x08141A), 0.85f * shadow), c);
            c = over(scaled(metal, letters), c);
        }

        // A thin base line the logo stands on, fading at both ends.
        const float along = smoothstep(80.0f, 40.0f, static_cast<float>(std::abs(x - SIDE / 2.0)));
        const float line = edgeCoverage(static_cast<float>(std::abs(y - BASE_Y) - 1.0));
        c = over(scaled(mixColour(colour(0x8AA4B2), colour(0xE0ECF2), along), 0.85f * along * line), c);
        return c;
    });
}
} // namespace tools
