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

// A function, not a constant: the songs below make test tables before main.
std::string endOfTrack()
{
    return {'\x00', '\xFF', '\x2F', '\x00'};
}

void bigEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}
} // namespace

void PrintTo(const TimedSong& song, std::ostream* out)
{
    *out << song.name;
}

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
    return midiHeader(0, 1, 96) + midiTrack(trackEvents);
}

std::string midiQuantity(std::uint32_t value)
{
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return bytes;
}

std::string tempoEvent(std::uint32_t microsecondsPerBeat)
{
    std::string event = {'\x00', '\xFF', '\x51', '\x03'};
    bigEndian(event, microsecondsPerBeat, 3);
    return event;
}

std::string chordEvents(int notes)
{
    std::string events;
    for (int i = 0; i < notes; ++i)
        events += std::string{'\x00', static_cast<char>(0x90 | i % 16), static_cast<char>(i % 128), '\x64'};
    return events;
}

std::string songOfNoTicks()
{
    return midiFile(endOfTrack());
}

std::string runningStatusAfterAMetaEvent()
{
    return midiFile(std::string{'\x00', '\xD0', '\x56', '\x00', '\xFF', '\x51', '\x03', '\x07', '\xA1', '\x20', '\x60', '\x78'} +
                    endOfTrack());
}

std::string runningStatusAfterASysex()
{
    return midiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x00', '\xF0', '\x01', '\xF7', '\x60', '\x3C', '\x00'} +
                    endOfTrack());
}

std::string songOfOneTick()
{
    return midiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x01', '\x80', '\x3C', '\x00'} + endOfTrack());
}
} // namespace testsupport
