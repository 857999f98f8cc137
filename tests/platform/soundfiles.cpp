/*
 * Builds WAV and MIDI files in memory by appending fields to a string. WAV numbers go through
 * littleEndian() and MIDI numbers through bigEndian(), as the two formats store them in opposite
 * byte order.
 */
#include "tests/platform/soundfiles.h"

namespace testsupport
{
namespace
{
void littleEndian(std::string& bytes, std::uint32_t value, int size)
{
    // Lowest byte first: 44100 is 0xAC44 and becomes 44 AC.
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

void bigEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}
} // namespace

std::string constantWave(std::int16_t value, int frames)
{
    const auto dataSize = static_cast<std::uint32_t>(frames) * 4;
    std::string file = "RIFF";
    // The size leaves out the 8 bytes before and including itself: 4 for WAVE, 24 for the format
    // chunk and 8 for the data head make 36. With 441 frames the data is 1764 bytes and this field
    // 1800.
    littleEndian(file, 36 + dataSize, 4);
    file += "WAVEfmt ";
    littleEndian(file, 16, 4);
    littleEndian(file, 1, 2);         // PCM
    littleEndian(file, 2, 2);         // stereo
    littleEndian(file, 44100, 4);     // frames a second
    littleEndian(file, 44100 * 4, 4); // bytes a second
    littleEndian(file, 4, 2);         // bytes a frame
    littleEndian(file, 16, 2);        // bits a sample
    file += "data";
    littleEndian(file, dataSize, 4);
    // One value for each channel of each frame. The cast keeps the bit pattern of a negative
    // value.
    for (int i = 0; i < frames * 2; ++i)
        littleEndian(file, static_cast<std::uint16_t>(value), 2);
    return file;
}

std::string midiHeader(int format, int tracks, int division)
{
    std::string header = "MThd";
    bigEndian(header, 6, 4);
    bigEndian(header, static_cast<std::uint32_t>(format), 2);
    bigEndian(header, static_cast<std::uint32_t>(tracks), 2);
    bigEndian(header, static_cast<std::uint32_t>(division), 2);
    return header;
}

std::string midiTrack(const std::string& events)
{
    std::string track = "MTrk";
    // Counts the events only, not the 8 bytes of the chunk's head.
    bigEndian(track, static_cast<std::uint32_t>(events.size()), 4);
    return track + events;
}

std::string midiFile(const std::string& trackEvents)
{
    // Without a tempo event MIDI runs at 120 beats a minute, so 96 ticks a beat are 192 a second.
    return midiHeader(0, 1, 96) + midiTrack(trackEvents);
}
} // namespace testsupport
