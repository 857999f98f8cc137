#pragma once

#include "tools/pxtfile.h"

#include <string>
#include <vector>

namespace tools
{
enum class Blending
{
    None,
    Alpha,
    Additive
};

// A texture as the game shows it: over its screen's background, with its blending.
struct PreviewTile
{
    std::string title;
    Image image;          // opaque 0xRRGGBB
};

// The texture composed over a background (a checkerboard when background is 0).
Image composite(const Image& texture, Blending blending, std::uint32_t background);
// Resampled to a square of the given side (nearest when enlarging, area mean when shrinking).
Image fitted(const Image& image, std::int32_t side);
// The tiles side by side in rows, each titled.
Image contactSheet(const std::vector<PreviewTile>& tiles, std::int32_t tileSide, int columns);
} // namespace tools
