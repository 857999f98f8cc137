/*
 * Writes a PNG without compressing it: encodePng turns the pixels into rows of RGB bytes,
 * storedZlib wraps these in a zlib stream, and putChunk frames each part with its length and
 * checksum. The chunks must go out in the order IHDR, IDAT, IEND.
 */
#include "tools/pngfile.h"

#include <algorithm>
#include <array>

namespace tools
{
namespace
{
// Starts at from, so the caller can leave earlier bytes out of the sum. The table handles eight
// bits at a time, and PNG requires the inversion before and after.
std::uint32_t crc32(const Bytes& bytes, std::size_t from)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putChunk(Bytes& out, const char* type, const Bytes& data)
{
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so it starts here. type must have at
    // least four characters.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, crc32(out, start));
}

// A zlib stream of stored blocks.
Bytes storedZlib(const Bytes& raw)
{
    Bytes out = {0x78, 0x01};
    std::size_t offset = 0;
    // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465,
    // the second flagged as last. Testing at the end gives empty input the one final block that
    // the format needs.
    do
    {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        putLittleEndian16(out, static_cast<std::uint16_t>(length));
        putLittleEndian16(out, static_cast<std::uint16_t>(~length));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed bytes, written big-endian, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian32(out, (b << 16) | a);
    return out;
}
} // namespace

Bytes encodePng(const Image& image)
{
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    putBigEndian32(header, static_cast<std::uint32_t>(image.columns));
    putBigEndian32(header, static_cast<std::uint32_t>(image.rows));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(image.rows) * (1 + 3 * image.columns));
    for (std::int32_t row = 0; row < image.rows; ++row)
    {
        // Each row begins with its filter type, 0 for none, so a row of two pixels takes 7 bytes.
        raw.push_back(0);
        for (std::int32_t column = 0; column < image.columns; ++column)
        {
            const std::uint32_t p = image.at(column, row);
            raw.insert(raw.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                   static_cast<std::uint8_t>(p)});
        }
    }
    putChunk(out, "IDAT", storedZlib(raw));
    putChunk(out, "IEND", {});
    return out;
}
} // namespace tools
