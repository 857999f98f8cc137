/*
 * Writes 16-bit mono PCM samples as a WAVE file and reads such files back from memory. The decoder
 * checks the outer RIFF header, then steps from chunk to chunk, skipping unknown ones, and throws
 * when sizes or order do not fit. Both directions build multi-byte fields from single bytes, low
 * byte first, whatever the host's byte order.
 */
#include "tools/wavfile.h"

#include <cstring>
#include <stdexcept>

namespace tools
{
namespace
{
std::uint32_t little32(const Bytes& b, std::size_t at)
{
    // The top byte is widened to unsigned before the shift, since a value of 128 or more would
    // reach the sign bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t little16(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

void putTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}
} // namespace

Bytes encodeWav(const std::vector<std::int16_t>& samples, int sampleRate)
{
    const auto dataSize = static_cast<std::uint32_t>(2 * samples.size());
    Bytes out;
    out.reserve(44 + dataSize);
    putTag(out, "RIFF");
    // Counts everything after this field: 4 for the WAVE tag, 24 for the format chunk and 8 for
    // the data header. Three samples give 42 in a file of 50 bytes.
    putLittleEndian32(out, 36 + dataSize);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLittleEndian32(out, 16);
    putLittleEndian16(out, 1); // PCM
    putLittleEndian16(out, 1); // mono
    putLittleEndian32(out, static_cast<std::uint32_t>(sampleRate));
    putLittleEndian32(out, static_cast<std::uint32_t>(sampleRate * 2));
    putLittleEndian16(out, 2);
    putLittleEndian16(out, 16);
    putTag(out, "data");
    putLittleEndian32(out, dataSize);
    for (std::int16_t s : samples)
        putLittleEndian16(out, static_cast<std::uint16_t>(s));
    return out;
}

WavSound decodeWav(const Bytes& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a RIFF/WAVE file");
    if (little32(bytes, 4) != bytes.size() - 8)
        throw std::runtime_error("RIFF size does not match the file");
    WavSound sound;
    bool haveFormat = false, haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const std::uint32_t size = little32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Subtracting cannot wrap, as the loop condition keeps body within the file.
        if (size > bytes.size() - body)
            throw std::runtime_error("chunk runs past the end of the file");
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16)
        {
            sound.format = little16(bytes, body);
            sound.channels = little16(bytes, body + 2);
            sound.sampleRate = static_cast<int>(little32(bytes, body + 4));
            sound.bitsPerSample = little16(bytes, body + 14);
            haveFormat = true;
        }
        else if (std::memcmp(bytes.data() + at, "data", 4) == 0)
        {
            // The format must come before the samples, because it decides how they are read.
            if (!haveFormat || sound.bitsPerSample != 16 || size % 2 != 0)
                throw std::runtime_error("data chunk without 16-bit format");
            // Channels stay interleaved, and a further data chunk would append to the same list.
            for (std::size_t i = 0; i < size; i += 2)
                sound.samples.push_back(static_cast<std::int16_t>(little16(bytes, body + i)));
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte that it does
        // not count: size 5 advances by 14.
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData)
        throw std::runtime_error("WAVE file without fmt and data chunks");
    return sound;
}
} // namespace tools
