/*
 * Turns an Image into the bytes of a PXT file and back. Both directions share one layout of magic,
 * column count, row count and pixel words, all big-endian, so a change on one side needs the same
 * on the other. The decoder checks size, magic and counts before it allocates the pixels.
 */
#include "tools/pxtfile.h"

#include <cstring>
#include <stdexcept>

namespace tools
{
namespace
{
constexpr char MAGIC[8] = {'P', 'X', 'T', 'I', 'm', 'a', 'g', 'e'};
constexpr std::size_t HEADER_SIZE = 16;

// The caller must have checked that four bytes remain at offset; 00 00 02 00 yields 512.
std::int32_t bigEndian32(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | bytes[offset + i];
    return static_cast<std::int32_t>(value);
}
} // namespace

Image::Image(std::int32_t columnCount, std::int32_t rowCount)
    : columns(columnCount), rows(rowCount), pixels(static_cast<std::size_t>(columnCount) * rowCount, 0u)
{
}

Bytes encodePxt(const Image& image)
{
    Bytes out(MAGIC, MAGIC + sizeof MAGIC);
    out.reserve(HEADER_SIZE + 4 * image.pixels.size());
    putBigEndian32(out, static_cast<std::uint32_t>(image.columns));
    putBigEndian32(out, static_cast<std::uint32_t>(image.rows));
    for (std::uint32_t pixel : image.pixels)
        putBigEndian32(out, pixel);
    return out;
}

Image decodePxt(const Bytes& bytes)
{
    if (bytes.size() < HEADER_SIZE)
        throw std::runtime_error("image file shorter than its header");
    if (std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
        throw std::runtime_error("image file without the PXTImage magic");
    const std::int32_t columns = bigEndian32(bytes, 8);
    const std::int32_t rows = bigEndian32(bytes, 12);
    // Must come before the casts below, where -1 would become a huge unsigned count.
    if (columns < 0 || rows < 0)
        throw std::runtime_error("image file with a negative count");
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // Dividing the bytes left, instead of multiplying count by four, cannot overflow; bytes after
    // the last pixel are ignored.
    if ((bytes.size() - HEADER_SIZE) / 4 < count)
        throw std::runtime_error("image file shorter than its pixels");
    Image image(columns, rows);
    for (std::size_t i = 0; i < count; ++i)
        image.pixels[i] = static_cast<std::uint32_t>(bigEndian32(bytes, HEADER_SIZE + 4 * i));
    return image;
}
} // namespace tools
