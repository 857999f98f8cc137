/*
 * Draws a sheet of 16 by 16 cells in which a byte's low four bits choose the column and its high
 * four the row. Bytes from 32 up are mapped to a character and get invisible ink, a box or a
 * rendered glyph; those without a character are left undrawn, as are the two rows of control
 * bytes.
 */
#include "tools/textures.h"
#include "tools/typeface.h"

#include <array>

namespace tools
{
namespace
{
constexpr int SIDE = 256;
constexpr int CELL = SIDE / 16;
constexpr int BASELINE = 12; // rows 0-11 stand above it, descenders below
constexpr int PIXEL_SIZE = 14;
constexpr int SPACE_COLUMNS = 5;
constexpr std::uint32_t INK = 0x00FFFFFFu;

// Bytes 128-159 as the Windows-1252 code page reads them; 0 where it has no character.
constexpr std::array<char32_t, 32> CP1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 128-159 the byte value is already the code point. Byte 128 becomes 0x20AC, and 0 means
// there is no character.
char32_t characterOf(int byte)
{
    if (byte >= 128 && byte < 160)
        return CP1252[byte - 128];
    return static_cast<char32_t>(byte);
}

// The pixels have alpha 0 but a nonzero word, so a space shows nothing and still occupies five
// columns that can be told from empty ones.
void putInvisibleInk(Image& image, int cellX, int cellY)
{
    for (int x = 0; x < SPACE_COLUMNS; ++x)
        image.at(cellX + x, cellY + BASELINE - 1) = INK;
}

// DEL: a hollow box with two-pixel strokes.
void putBox(Image& image, int cellX, int cellY)
{
    for (int y = 2; y <= 11; ++y)
        for (int x = 4; x <= 11; ++x)
            if (x < 6 || x > 9 || y < 4 || y > 9)
                image.at(cellX + x, cellY + y) = 0xFFFFFFFFu;
}

// Renders the largest size up to PIXEL_SIZE at which the glyph fits its cell.
bool putGlyph(const Typeface& face, Image& image, char32_t code, int cellX, int cellY)
{
    for (int size = PIXEL_SIZE; size >= 8; --size)
    {
        const Typeface::Glyph g = face.glyph(code, size, true);
        // A glyph that rises 10 rows above the baseline starts at row 2; one that rises more than
        // 12 gives a negative top and is tried smaller.
        const int top = BASELINE - g.top;
        // A width of at most 14 leaves a clear column on both sides, which keeps neighbouring
        // glyphs apart.
        if (g.width > CELL - 2 || top < 0 || top + g.rows > CELL)
            continue;
        const int left = (CELL - g.width) / 2;
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
            {
                const std::uint32_t coverage = g.coverage[static_cast<std::size_t>(y) * g.width + x];
                // Coverage becomes the alpha of plain white.
                if (coverage != 0)
                    image.at(cellX + left + x, cellY + top + y) = (coverage << 24) | 0xFFFFFFu;
            }
        return true;
    }
    return false;
}
} // namespace

Image makeFontTexture()
{
    const Typeface face(fontPath("DejaVuSans-Bold.ttf"));
    Image image(SIDE, SIDE);
    for (int byte = 32; byte < 256; ++byte)
    {
        const int cellX = (byte % 16) * CELL;
        const int cellY = (byte / 16) * CELL;
        const char32_t code = characterOf(byte);
        if (byte == 32 || byte == 160)
            putInvisibleInk(image, cellX, cellY);
        else if (byte == 127)
            putBox(image, cellX, cellY);
        else if (code != 0 && face.hasGlyph(code))
            putGlyph(face, image, code, cellX, cellY);
    }
    return image;
}
} // namespace tools
