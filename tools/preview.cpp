/*
 * Turns textures into images for viewing. composite blends a texture over a background, fitted
 * scales an image to a square, and contactSheet fits a list of tiles and lays them out in a titled
 * grid. Pixels are packed words with alpha in the top byte, then red, green and blue; the
 * arithmetic runs on floats from 0 to 1, and pack leaves the top byte zero.
 */
#include "tools/preview.h"
#include "tools/typeface.h"

#include <algorithm>
#include <cmath>

namespace tools
{
namespace
{
float channel(std::uint32_t word, int shift)
{
    return static_cast<float>((word >> shift) & 0xFF) / 255.0f;
}

// Blending can add up to more than 1; without the clamp a channel would spill into its neighbour.
std::uint32_t pack(float r, float g, float b)
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}
} // namespace

Image composite(const Image& texture, Blending blending, std::uint32_t background)
{
    Image out(texture.columns, texture.rows);
    for (std::int32_t y = 0; y < texture.rows; ++y)
        for (std::int32_t x = 0; x < texture.columns; ++x)
        {
            // A background of 0 asks for a checkerboard of 8-pixel squares. 0xFF000000 gives plain
            // black, since the top byte is not used.
            const std::uint32_t under = background != 0 ? background : (((x / 8 + y / 8) % 2) != 0 ? 0x404040u : 0x2A2A2Au);
            const std::uint32_t p = texture.at(x, y);
            const float a = blending == Blending::None ? 1.0f : channel(p, 24);
            // keep is the share of the background that stays. White at alpha 0x80 over 0x404040
            // gives 0xA0A0A0 with Alpha, and 0xC0C0C0 when keep is 1.
            const float keep = blending == Blending::Alpha ? 1.0f - a : (blending == Blending::None ? 0.0f : 1.0f);
            out.at(x, y) = pack(channel(p, 16) * a + channel(under, 16) * keep, channel(p, 8) * a + channel(under, 8) * keep,
                                channel(p, 0) * a + channel(under, 0) * keep);
        }
    return out;
}

Image fitted(const Image& image, std::int32_t side)
{
    Image out(side, side);
    // Taken from the width but used for both axes, so the image is expected to be square.
    const double step = static_cast<double>(image.columns) / side;
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x)
        {
            if (step <= 1.0)
            {
                out.at(x, y) = image.at(static_cast<std::int32_t>(x * step), static_cast<std::int32_t>(y * step));
                continue;
            }
            // The block is rounded down to whole pixels, which keeps the last one inside the
            // image. From 512 to 200 the step is 2.56 and the block 2 by 2, so some pixels are
            // passed over.
            const auto n = static_cast<std::int32_t>(step);
            float r = 0, g = 0, b = 0;
            for (std::int32_t j = 0; j < n; ++j)
                for (std::int32_t i = 0; i < n; ++i)
                {
                    const std::uint32_t p = image.at(static_cast<std::int32_t>(x * step) + i, static_cast<std::int32_t>(y * step) + j);
                    r += channel(p, 16), g += channel(p, 8), b += channel(p, 0);
                }
            const float w = 1.0f / static_cast<float>(n * n);
            out.at(x, y) = pack(r * w, g * w, b * w);
        }
    return out;
}

Image contactSheet(const std::vector<PreviewTile>& tiles, std::int32_t tileSide, int columns)
{
    constexpr int GAP = 8;
    constexpr int TITLE = 26;
    // Rounds up: 7 tiles in 3 columns take 3 rows. columns must be above zero.
    const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
    Image sheet(columns * (tileSide + GAP) + GAP, rows * (tileSide + TITLE + GAP) + GAP);
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), 0x101010u);
    const Typeface face(fontPath("DejaVuSans.ttf"));
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        const int left = GAP + static_cast<int>(i % columns) * (tileSide + GAP);
        const int top = GAP + static_cast<int>(i / columns) * (tileSide + TITLE + GAP);
        const Image tile = fitted(tiles[i].image, tileSide);
        for (std::int32_t y = 0; y < tileSide; ++y)
            for (std::int32_t x = 0; x < tileSide; ++x)
                sheet.at(left + x, top + TITLE + y) = tile.at(x, y);
        // Each char becomes one code point, so titles are expected in ASCII.
        const Typeface::Line title = face.line(std::u32string(tiles[i].title.begin(), tiles[i].title.end()), 16);
        for (int y = 0; y < title.mask.height; ++y)
            for (int x = 0; x < title.mask.width && x < tileSide; ++x)
            {
                const float v = title.mask.at(x, y);
                // Puts the baseline 18 pixels below the top of the 26-pixel title strip, so titles
                // line up whatever their glyph heights.
                const int row = top + 18 - static_cast<int>(title.baseline) + y;
                if (v > 0.0f && row >= 0)
                    sheet.at(left + x, row) = pack(v * 0.9f, v * 0.9f, v * 0.9f);
            }
    }
    return sheet;
}
} // namespace tools
