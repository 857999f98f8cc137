/*
 * Rasterises characters and lines of text to coverage values with FreeType. The constructor opens
 * a library and a face that live until the destructor. glyph() sets the pixel size on that shared
 * face and renders into its single glyph slot, so it copies the bitmap out before the next call
 * overwrites it. line() collects such copies first and composites them once the extent of the ink
 * is known.
 */
#include "tools/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace tools
{
std::string fontPath(const std::string& fileName)
{
    return std::string(MURKWELL_FONT_DIR) + "/" + fileName;
}

Typeface::Typeface(const std::string& path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("cannot start FreeType");
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        // A throwing constructor never reaches the destructor, so the library is released here.
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open font " + path);
    }
    mLibrary = library;
    mFace = face;
}

Typeface::~Typeface()
{
    // The face belongs to the library, so it has to go first.
    FT_Done_Face(static_cast<FT_Face>(mFace));
    FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

bool Typeface::hasGlyph(char32_t code) const
{
    return FT_Get_Char_Index(static_cast<FT_Face>(mFace), code) != 0;
}

Typeface::Glyph Typeface::glyph(char32_t code, int pixelSize, bool hinted) const
{
    auto face = static_cast<FT_Face>(mFace);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error("cannot set the font size");
    const FT_Int32 flags = FT_LOAD_RENDER | (hinted ? FT_LOAD_TARGET_NORMAL : FT_LOAD_NO_HINTING);
    if (FT_Load_Char(face, code, flags) != 0)
        throw std::runtime_error("cannot render a glyph");
    const FT_GlyphSlot slot = face->glyph;
    Glyph g;
    g.width = static_cast<int>(slot->bitmap.width);
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // The hinted advance is in 1/64 pixel and the linear one in 1/65536, so the shift brings both
    // to 1/64: 622592 >> 10 is 608, and 608 / 64 is 9.5 pixels.
    g.advance = static_cast<double>(hinted ? slot->advance.x : slot->linearHoriAdvance >> 10) / 64.0;
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
    // Rows in the slot lie pitch bytes apart, which can exceed the width; the copy is packed.
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[static_cast<std::size_t>(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

Typeface::Line Typeface::line(const std::u32string& text, int pixelSize, double letterSpacing) const
{
    std::vector<Glyph> glyphs;
    std::vector<int> origins;
    double pen = 0.0;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (char32_t code : text)
    {
        Glyph g = glyph(code, pixelSize, false);
        const int origin = static_cast<int>(std::lround(pen));
        // A space has no bitmap and leaves the bounds alone, but still moves the pen.
        if (g.width > 0 && g.rows > 0)
        {
            minX = std::min(minX, origin + g.left);
            maxX = std::max(maxX, origin + g.left + g.width);
            // Here y grows downwards from the baseline at 0: top 10 with 12 rows spans -10 to 2,
            // which puts the baseline at mask row 10.
            minY = std::min(minY, -g.top);
            maxY = std::max(maxY, -g.top + g.rows);
        }
        pen += g.advance + letterSpacing;
        origins.push_back(origin);
        glyphs.push_back(std::move(g));
    }
    if (minX > maxX)
        return {Mask(), 0.0};
    Line result{Mask(maxX - minX, maxY - minY), static_cast<double>(-minY)};
    for (std::size_t i = 0; i < glyphs.size(); ++i)
    {
        const Glyph& g = glyphs[i];
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
            {
                float& v = result.mask.ref(origins[i] + g.left + x - minX, y - g.top - minY);
                // Neighbouring bitmaps can overlap, so coverage adds up and is capped at full.
                v = std::min(1.0f, v + g.coverage[static_cast<std::size_t>(y) * g.width + x] / 255.0f);
            }
    }
    return result;
}
} // namespace tools
