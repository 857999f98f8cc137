/*
 * Paints an 8 by 8 sheet of round tablets for the effects numbered 1 to 64. For a point in a cell,
 * tablet takes the colours from the row and shades the body, asks symbolOf which mark the effect
 * carries and symbolCoverage whether the mark covers the point, then lays mark and highlight on
 * top. Marks are placed in texels from the cell centre, with y growing downwards. The digits must
 * be rendered into Numbers before drawing starts.
 */
#include "tools/canvas.h"
#include "tools/shapes.h"
#include "tools/textures.h"
#include "tools/typeface.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace tools
{
namespace
{
constexpr int SIDE = 128;
constexpr int GRID = 8;
constexpr double CENTRE = SIDE / GRID / 2.0;
// Cells are 16 texels wide, so about one clear texel remains on each side of the tablet.
constexpr double RADIUS = 6.95;

struct RowStyle
{
    std::uint32_t body;
    std::uint32_t symbol;
};

// Effects 1-24 green, 25-40 yellow, 41-64 red; symbols dark on the light tablets.
RowStyle styleOf(int row)
{
    if (row <= 2)
        return {0x90FF00, 0x0E2C00};
    if (row <= 4)
        return {0xFFFF80, 0x3A3200};
    return {0xFE015A, 0xFFFFFF};
}

enum class Symbol
{
    None, Plus, Minus, Number, ShieldUp, ShieldDown, Slow, Reverse, Burst, Fast
};

// number is set for Symbol::Number and is 0 otherwise. Effects 2 to 16 show 1 to 15, and 42 to 56
// show the same numbers on red: effect 45 gives 4.
Symbol symbolOf(int effect, int& number)
{
    number = 0;
    if (effect == 1)
        return Symbol::Plus;
    if (effect >= 2 && effect <= 16)
        return number = effect - 1, Symbol::Number;
    if (effect == 17)
        return Symbol::ShieldUp;
    if (effect == 18)
        return Symbol::Slow;
    if (effect == 25)
        return Symbol::Reverse;
    if (effect == 26)
        return Symbol::Burst;
    if (effect == 41)
        return Symbol::Minus;
    if (effect >= 42 && effect <= 56)
        return number = effect - 41, Symbol::Number;
    if (effect == 57)
        return Symbol::ShieldDown;
    if (effect == 58)
        return Symbol::Fast;
    return Symbol::None;
}

// A hard edge: a point is either in or out, and a distance of exactly 0 counts as out.
float inside(double signedDistance)
{
    return signedDistance < 0 ? 1.0f : 0.0f;
}

float stroke(double distance, double halfWidth)
{
    return inside(distance - halfWidth);
}

// Numbers 1-15, rendered large once and fitted into the tablet.
struct Numbers
{
    // Indexed by the number itself, so entry 0 is not filled.
    std::array<Typeface::Line, 16> lines;
    Numbers()
    {
        const Typeface face(fontPath("DejaVuSansCondensed-Bold.ttf"));
        for (int n = 1; n <= 15; ++n)
        {
            const std::string text = std::to_string(n);
            lines[static_cast<std::size_t>(n)] = face.line(std::u32string(text.begin(), text.end()), 96, 4.0);
        }
    }
};

float numberCoverage(const Numbers& numbers, int n, double sx, double sy)
{
    const Typeface::Line& line = numbers.lines[static_cast<std::size_t>(n)];
    const double height = 7.6;
    const double scaleY = line.mask.height / height;
    // The height is fixed at 7.6 texels and the width follows from it up to 10.4; wider text is
    // squeezed sideways. A mask of 200 by 76 has scaleY 10 and would be 20 wide, so it is held to
    // 10.4 and scaleX becomes about 19.2.
    const double width = std::min(10.4, line.mask.width / scaleY);
    const double scaleX = line.mask.width / width;
    return line.mask.sample((sx + width / 2) * scaleX, (sy + height / 2 + 0.2) * scaleY);
}

float symbolCoverage(Symbol symbol, int number, const Numbers& numbers, double sx, double sy)
{
    const double r = std::hypot(sx, sy);
    const double a = std::atan2(sy, sx);
    switch (symbol)
    {
    case Symbol::None:
        return 0.0f;
    case Symbol::Plus:
        // Taking the larger coverage joins the two bars without counting their overlap twice.
        return std::max(inside(boxDistance(sx, sy, 3.7, 1.15)), inside(boxDistance(sx, sy, 1.15, 3.7)));
    case Symbol::Minus:
        return inside(boxDistance(sx, sy, 3.8, 1.2));
    case Symbol::Number:
        return numberCoverage(numbers, number, sx, sy);
    case Symbol::ShieldUp:
        return std::max({stroke(std::abs(r - 4.7), 0.8), inside(boxDistance(sx, sy, 2.2, 0.75)),
                         inside(boxDistance(sx, sy, 0.75, 2.2))});
    case Symbol::ShieldDown:
        return std::max(stroke(std::abs(r - 4.7), 0.8), inside(boxDistance(sx, sy, 2.4, 0.8)));
    case Symbol::Slow:
        return std::max(inside(boxDistance(sx - 1.8, sy, 0.95, 3.5)), inside(boxDistance(sx + 1.8, sy, 0.95, 3.5)));
    case Symbol::Reverse:
    {
        // Three quarters of a ring, open at the top right, with an arrowhead.
        const bool open = a > -PI / 2 && a < 0.0;
        const float ring = open ? 0.0f : stroke(std::abs(r - 3.6), 0.95);
        // The arrowhead sits on the ring's right-hand end near (3.6, 0), with its tip pointing
        // down.
        const float head = inTriangle(sx, sy, 3.6 - 2.6, -0.4, 3.6 + 2.6, -0.4, 3.6, 2.6) ? 1.0f : 0.0f;
        return std::max(ring, head);
    }
    case Symbol::Burst:
        // The outline radius swings between 1.9 and 4.9. cos(4a) reaches 1 or -1 eight times round
        // the circle, which gives eight rays, and the fourth power narrows them.
        return inside(r - (1.9 + 3.0 * std::pow(std::abs(std::cos(4.0 * a)), 4.0)));
    case Symbol::Fast:
    {
        auto chevron = [&](double ox) {
            const double px = sx - ox;
            return std::min(segmentDistance(px, sy, -1.6, -3.2, 1.6, 0.0), segmentDistance(px, sy, 1.6, 0.0, -1.6, 3.2));
        };
        return std::max(stroke(chevron(-1.6), 0.95), stroke(chevron(1.9), 0.95));
    }
    }
    return 0.0f;
}

Rgba tablet(const Numbers& numbers, int column, int row, double x, double y)
{
    const double sx = x - CENTRE;
    const double sy = y - CENTRE;
    const double d = std::hypot(sx, sy);
    if (d >= RADIUS)
        return {};
    const RowStyle style = styleOf(row);
    const Rgba hue = colour(style.body);
    const float q = static_cast<float>(d / RADIUS);

    // Glossy tablet: lighter at the top, darker at the bottom and the rim.
    const float t = static_cast<float>((sy / RADIUS + 1.0) / 2.0);
    Rgba body = mixColour(mixColour(hue, colour(0xFFFFFF), 0.3f), mixColour(hue, colour(0x000000), 0.3f), t);
    body = mixColour(body, mixColour(hue, colour(0x000000), 0.55f), smoothstep(0.72f, 0.95f, q));

    int number = 0;
    // Row 5, column 1 is effect 42, which carries the number 1.
    const Symbol symbol = symbolOf(row * GRID + column + 1, number);
    body = over(scaled(colour(style.symbol), symbolCoverage(symbol, number, numbers, sx, sy)), body);

    // An ellipse up and to the left of the centre, with h equal to 1 on its edge. It is laid on
    // after the symbol so that the gloss covers the mark too.
    const double h = std::hypot((sx + 2.6) / 2.4, (sy + 3.4) / 1.3);
    body = over(scaled(colour(0xFFFFFF), 0.55f * smoothstep(1.0f, 0.5f, static_cast<float>(h))), body);
    return body;
}
} // namespace

Image makePillTexture()
{
    // Built once for the whole sheet, so that text is not rendered again for each point; the
    // lambda refers to it throughout renderCells.
    const auto numbers = std::make_unique<Numbers>();
    return renderCells(SIDE, GRID, 4, [&](int column, int row, double x, double y) {
        return tablet(*numbers, column, row, x, y);
    });
}
} // namespace tools
