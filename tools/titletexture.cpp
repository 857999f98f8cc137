#include "tools/canvas.h"
#include "tools/textures.h"
#include "tools/typeface.h"

#include <algorithm>
#include <cmath>

namespace tools
{
namespace
{
constexpr int SIDE = 512;
// The logo is drawn twice as wide as high, so it is designed on a 2:1 canvas.
constexpr double CANVAS_WIDTH = 2.0 * SIDE;
constexpr double TEXT_WIDTH = 0.9 * CANVAS_WIDTH;
constexpr double TEXT_MIDDLE = 0.46 * SIDE;
constexpr int GLOW_MARGIN = 160;
} // namespace

Image makeTitleTexture()
{
    const Typeface face(fontPath("DejaVuSans-Bold.ttf"));
    const Typeface::Line line = face.line(U"MURKWELL", 220, 10.0);
    const Mask text = padded(line.mask, GLOW_MARGIN);
    const Mask edge = blurred(text, 3.0);
    const Mask nearGlow = blurred(reduced(text, 4), 4.0);
    const Mask farGlow = blurred(reduced(text, 8), 6.0);

    const double scale = TEXT_WIDTH / line.mask.width; // canvas pixels per mask pixel
    const double textHeight = line.mask.height * scale;
    const double left = (CANVAS_WIDTH - TEXT_WIDTH) / 2.0;
    const double top = TEXT_MIDDLE - textHeight / 2.0;
    const double wellY = top + textHeight + 0.09 * SIDE;

    return render(SIDE, SIDE, 4, [&](double x, double y) {
        const double cx = 2.0 * x;
        const double mx = (cx - left) / scale + GLOW_MARGIN;
        const double my = (y - top) / scale + GLOW_MARGIN;
        const float cover = text.sample(mx, my);
        const float bevel = edge.sample(mx, my);
        const float glow1 = nearGlow.sample(mx / 4.0, my / 4.0);
        const float glow2 = farGlow.sample(mx / 8.0, my / 8.0);

        // Molten letters: pale gold at the top to deep orange at the bottom, darker at the edges.
        const float t = clamp01(static_cast<float>((y - top) / textHeight));
        Rgba fill = t < 0.5f ? mixColour(colour(0xFFF4C0), colour(0xFFB830), t * 2.0f)
                             : mixColour(colour(0xFFB830), colour(0xD85A10), (t - 0.5f) * 2.0f);
        fill = scaled(fill, 0.72f + 0.28f * smoothstep(0.45f, 0.95f, bevel));

        // Ripples of the well beneath the name.
        const double rx = (cx - CANVAS_WIDTH / 2.0) / 430.0;
        const double ry = (y - wellY) / 26.0;
        const double rho = std::hypot(rx, ry);
        float ripple = 0.0f;
        for (double ring : {0.45, 0.72, 1.0})
            ripple += static_cast<float>(std::exp(-std::pow((rho - ring) / 0.035, 2.0)) * (1.15 - ring));
        ripple *= 0.55f * smoothstep(1.1f, 0.6f, static_cast<float>(rho));

        const float rest = 1.0f - cover;
        // The glow fades out before the texture's edge, so the quad's border never shows.
        const float frame = smoothstep(2.0f, 40.0f, static_cast<float>(cx)) *
                            smoothstep(2.0f, 40.0f, static_cast<float>(CANVAS_WIDTH - cx)) *
                            smoothstep(1.0f, 20.0f, static_cast<float>(y)) * smoothstep(1.0f, 20.0f, static_cast<float>(SIDE - y));
        ripple *= frame;
        const float r = fill.r * cover + rest * frame * (0.95f * glow1 + 0.75f * glow2 * 0.6f) + ripple * 0.95f;
        const float g = fill.g * cover + rest * frame * (0.45f * glow1 + 0.22f * glow2 * 0.6f) + ripple * 0.6f;
        const float b = fill.b * cover + rest * frame * (0.10f * glow1 + 0.05f * glow2 * 0.6f) + ripple * 0.2f;
        // Additive: the colour at full strength and the intensity in alpha.
        const float a = std::min(1.0f, std::max({r, g, b}));
        return Rgba{std::min(r, a), std::min(g, a), std::min(b, a), a};
    });
}
} // namespace tools
