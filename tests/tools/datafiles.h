#pragma once

#include "graphics/pxttext.h"
#include "graphics/pxttypes.h"
#include "tools/fileio.h"

#include <cstdint>
#include <string>

// The files the build generated into the game's working folder.
std::string runPath(const std::string& file);
tools::Bytes runFile(const std::string& file);
// A texture read by the game's image reader.
PXTImage runTexture(const std::string& file);

// The game's two fonts, both cut from font.pxt: proportional glyphs, 4 units apart.
constexpr float FONT_1_FRAME = 32.0f;
constexpr float FONT_2_FRAME = 64.0f;
constexpr float GLYPH_SPACE_X = 4.0f;
PXTFont* createGameFont(PXTTexture* texture, float frame);

inline std::uint32_t texel(const PXTImage& image, std::int32_t column, std::int32_t row)
{
    return image.pixel(column, row).word();
}

// Channels of a 0xAARRGGBB word.
inline unsigned alphaOf(std::uint32_t p) { return p >> 24; }
inline unsigned redOf(std::uint32_t p) { return (p >> 16) & 0xFF; }
inline unsigned greenOf(std::uint32_t p) { return (p >> 8) & 0xFF; }
inline unsigned blueOf(std::uint32_t p) { return p & 0xFF; }
