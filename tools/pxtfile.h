#pragma once

#include "tools/fileio.h"

#include <cstdint>
#include <vector>

namespace tools
{
// A picture of 0xAARRGGBB words, row-major from the top row.
struct Image
{
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(std::int32_t columnCount, std::int32_t rowCount);

    std::uint32_t& at(std::int32_t column, std::int32_t row) { return pixels[static_cast<std::size_t>(row) * columns + column]; }
    std::uint32_t at(std::int32_t column, std::int32_t row) const { return pixels[static_cast<std::size_t>(row) * columns + column]; }
};

// "PXTImage", big-endian column and row counts, then a, r, g, b per pixel from the top row.
Bytes encodePxt(const Image& image);

// The reverse; throws std::runtime_error on a wrong magic, a negative count or a short file.
Image decodePxt(const Bytes& bytes);
} // namespace tools
