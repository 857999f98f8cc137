/*
 * Checks the tools' PXT, WAV and MIDI encoders against their decoders, and against bytes written
 * out by hand where a round trip alone would hide a mistake made on both sides. Malformed input
 * must end in std::runtime_error.
 */
#include "tools/midifile.h"
#include "tools/pxtfile.h"
#include "tools/wavfile.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tools;

namespace
{
// Puts the eight magic bytes before the given ones, which may run on past the two counts into
// pixel data.
Bytes header(std::initializer_list<std::uint8_t> counts)
{
    Bytes b = {'P', 'X', 'T', 'I', 'm', 'a', 'g', 'e'};
    for (std::uint8_t c : counts)
        b.push_back(c);
    return b;
}
} // namespace

TEST(PxtFile, WritesBigEndianCountsAndArgbPixelsTopRowFirst)
{
    Image image(2, 3);
    image.at(0, 0) = 0x80FF0000u;
    image.at(1, 0) = 0x12345678u;
    const Bytes bytes = encodePxt(image);
    // 8 magic bytes and two 4-byte counts make 16; 2 x 3 pixels of 4 bytes add 24, so 40 in all.
    ASSERT_EQ(bytes.size(), 16u + 4u * 6u);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 16), (Bytes{0, 0, 0, 2, 0, 0, 0, 3}));
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 24), (Bytes{0x80, 0xFF, 0, 0, 0x12, 0x34, 0x56, 0x78}));
    const Image back = decodePxt(bytes);
    EXPECT_EQ(back.columns, 2);
    EXPECT_EQ(back.rows, 3);
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST(PxtFile, ReaderRefusesBadFiles)
{
    Bytes lowerMagic = header({0, 0, 0, 0, 0, 0, 0, 0});
    lowerMagic[0] = 'p';
    Bytes wrongLast = header({0, 0, 0, 0, 0, 0, 0, 0});
    wrongLast[7] = 'X';
    // The top bit makes the column count negative when read as a signed 32-bit number.
    const Bytes negative = header({0x80, 0, 0, 0, 0, 0, 0, 1});
    // 2 x 2 pixels need 16 bytes, but only 4 follow the counts.
    const Bytes shortPixels = header({0, 0, 0, 2, 0, 0, 0, 2, 1, 2, 3, 4});
    for (const Bytes& bad : {lowerMagic, wrongLast, negative, shortPixels, Bytes{'P', 'X'}})
        EXPECT_THROW(decodePxt(bad), std::runtime_error);
    // An image of no columns and no rows is valid and simply empty.
    EXPECT_EQ(decodePxt(header({0, 0, 0, 0, 0, 0, 0, 0})).pixels.size(), 0u);
}

TEST(WavFile, CanonicalMonoPcmRoundTrips)
{
    const std::vector<std::int16_t> samples = {0, 1000, -32768, 32767, 0};
    const Bytes bytes = encodeWav(samples, 44100);
    EXPECT_EQ(bytes.size(), 44u + 2u * samples.size());
    const WavSound sound = decodeWav(bytes);
    EXPECT_EQ(sound.format, 1);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.bitsPerSample, 16);
    EXPECT_EQ(sound.samples, samples);
    Bytes truncated = bytes;
    // Cuts into the 44-byte header, before the length of the sample data.
    truncated.resize(40);
    EXPECT_THROW(decodeWav(truncated), std::runtime_error);
}

TEST(MidiFile, RoundTripsAndReadsRunningStatus)
{
    MidiFile file;
    // Ticks count from the start of the track, while the file stores the gaps between events. 200
    // and 19800 both exceed 127, so their gaps take more than one byte.
    file.tracks.push_back({{0, {0x90, 60, 80}}, {200, {0x80, 60, 0}}, {20000, {0xFF, 0x2F}}});
    const MidiFile back = decodeMidi(encodeMidi(file));
    ASSERT_EQ(back.tracks.size(), 1u);
    ASSERT_EQ(back.tracks[0].size(), 3u);
    EXPECT_EQ(back.tracks[0][2].tick, 20000u);
    EXPECT_EQ(back.tracks[0][1].bytes, (std::vector<std::uint8_t>{0x80, 60, 0}));

    // Two note-ons, the second under running status, then the end of the track.
    const Bytes running = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 11,
                           0x00, 0x90, 60, 80, 0x81, 0x00, 62, 70, 0x00, 0xFF, 0x2F};
    EXPECT_THROW(decodeMidi(running), std::runtime_error); // one byte short of its stated length
    Bytes fixed = running;
    // Byte 21 is the low byte of the track's length. It grows from 11 to 12 along with the zero
    // length byte that the end-of-track event needs.
    fixed[21] = 12;
    fixed.push_back(0x00);
    const MidiFile read = decodeMidi(fixed);
    ASSERT_EQ(read.tracks[0].size(), 3u);
    // The gap 0x81 0x00 is 1 x 128 + 0 = 128 ticks. The event's bytes come back with the 0x90 that
    // the file left out.
    EXPECT_EQ(read.tracks[0][1].tick, 128u);
    EXPECT_EQ(read.tracks[0][1].bytes, (std::vector<std::uint8_t>{0x90, 62, 70}));
}
