/*
 * Decodes the game's music track and checks it as MIDI data, without playing it. The fixture
 * decodes the file anew for each test and offers helpers that classify raw event bytes and derive
 * tempo and length. The tests build on these to check the timing, the loop point, the pairing of
 * notes and the set-up of each channel in use.
 */
#include "datafiles.h"
#include "tools/midifile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
class GameTrack : public testing::Test
{
protected:
    tools::MidiFile file = tools::decodeMidi(runFile("gametrack.mid"));

    // Every track's events, in file order.
    std::vector<tools::MidiEvent> events() const
    {
        // The tracks follow one another, so ticks start again from the beginning at each track and
        // the result is not in time order.
        std::vector<tools::MidiEvent> all;
        for (const auto& track : file.tracks)
            all.insert(all.end(), track.begin(), track.end());
        return all;
    }

    // Data bytes of a meta event start at index 2, right after the type; the length is not among
    // them.
    static bool isMeta(const tools::MidiEvent& e, std::uint8_t type) { return e.bytes[0] == 0xFF && e.bytes[1] == type; }
    static int kind(const tools::MidiEvent& e) { return e.bytes[0] & 0xF0; }
    static int channel(const tools::MidiEvent& e) { return e.bytes[0] & 0x0F; }
    static bool isNoteOn(const tools::MidiEvent& e) { return kind(e) == 0x90 && e.bytes[2] > 0; }
    // MIDI lets a note-on with velocity 0 stand for a note-off, so both forms count here and
    // isNoteOn leaves the second out.
    static bool isNoteOff(const tools::MidiEvent& e)
    {
        return kind(e) == 0x80 || (kind(e) == 0x90 && e.bytes[2] == 0);
    }

    double beatsPerMinute() const
    {
        // The tempo is microseconds per quarter note in three bytes, highest first: 07 A1 20 is
        // 500000, which gives 120 beats per minute. That is also MIDI's tempo when none is set.
        for (const auto& e : events())
            if (isMeta(e, 0x51))
                return 60000000.0 / ((e.bytes[2] << 16) | (e.bytes[3] << 8) | e.bytes[4]);
        return 120.0;
    }

    std::uint32_t end() const
    {
        // Reads the last event of each track, so no track may be empty.
        std::uint32_t last = 0;
        for (const auto& track : file.tracks)
            last = std::max(last, track.back().tick);
        return last;
    }
};

TEST_F(GameTrack, IsAStandardMidiFileWithOneTempoFromTheStart)
{
    EXPECT_TRUE(file.format == 0 || file.format == 1);
    EXPECT_EQ(file.division, 480);
    int tempos = 0;
    for (const auto& e : events())
    {
        EXPECT_NE(e.bytes[0], 0xF0) << "no system exclusive";
        if (isMeta(e, 0x51))
        {
            EXPECT_EQ(e.tick, 0u);
            ++tempos;
        }
    }
    EXPECT_EQ(tempos, 1);
    EXPECT_GE(beatsPerMinute(), 100.0);
    EXPECT_LE(beatsPerMinute(), 120.0);
}

TEST_F(GameTrack, LoopsSeamlesslyOverWholeBars)
{
    // Four quarter notes of 480 ticks make a bar of 1920.
    const std::uint32_t bar = 4u * static_cast<std::uint32_t>(file.division);
    ASSERT_GT(end(), 0u);
    EXPECT_EQ(end() % bar, 0u);
    // Ticks to beats to seconds: 96000 ticks are 200 beats, which last 120 s at 100 beats per
    // minute. This holds for the whole track only because the test above allows a single tempo, at
    // tick 0.
    const double seconds = end() / static_cast<double>(file.division) * 60.0 / beatsPerMinute();
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 150.0);

    // Every track closes with its end at the loop point, after everything else.
    for (const auto& track : file.tracks)
    {
        ASSERT_TRUE(isMeta(track.back(), 0x2F));
        EXPECT_EQ(track.back().tick, end());
    }

    // Every note ends by the loop point; no key is struck again while it sounds.
    std::map<std::pair<int, int>, int> sounding;
    bool startsAtOnce = false;
    for (const auto& e : events())
    {
        const std::pair<int, int> key{channel(e), e.bytes.size() > 1 ? e.bytes[1] : -1};
        if (isNoteOn(e))
        {
            // The comparison sees the count before this note is added, so a key struck while it
            // still sounds shows 1. Events count in file order: at an equal tick the note-off must
            // come before the new note-on.
            EXPECT_EQ(sounding[key]++, 0) << "key " << key.second << " on channel " << key.first << " at " << e.tick;
            startsAtOnce = startsAtOnce || e.tick == 0;
        }
        else if (isNoteOff(e))
        {
            EXPECT_EQ(sounding[key]--, 1) << "key " << key.second << " off without on at " << e.tick;
        }
    }
    for (const auto& [key, count] : sounding)
        EXPECT_EQ(count, 0) << "key " << key.second << " on channel " << key.first << " still sounds";
    EXPECT_TRUE(startsAtOnce) << "music starts with its first tick";
}

TEST_F(GameTrack, EveryChannelIsSetUpAtTheStartAndPlaysGently)
{
    std::map<int, std::set<int>> setUp; // channel: program (-1) and controllers sent at tick 0
    std::set<int> used;
    for (const auto& e : events())
    {
        if (e.bytes[0] == 0xFF)
            continue;
        if (e.tick == 0 && kind(e) == 0xC0)
            setUp[channel(e)].insert(-1);
        if (e.tick == 0 && kind(e) == 0xB0)
        {
            setUp[channel(e)].insert(e.bytes[1]);
            if (e.bytes[1] == 7)
            {
                EXPECT_TRUE(e.bytes[2] >= 80 && e.bytes[2] <= 100) << "volume " << int(e.bytes[2]);
            }
        }
        if (isNoteOn(e))
        {
            used.insert(channel(e));
            EXPECT_LE(e.bytes[2], 90) << "velocity at " << e.tick;
            if (channel(e) == 9)
            {
                // General MIDI assigns percussion sounds to keys 35 to 81.
                EXPECT_TRUE(e.bytes[1] >= 35 && e.bytes[1] <= 81) << "percussion key " << int(e.bytes[1]);
            }
        }
    }
    // Channels count from 0 in the status byte, so 9 here is the channel 10 that General MIDI
    // keeps for drums.
    EXPECT_TRUE(used.count(9)) << "drums on channel 10";
    EXPECT_GE(used.size(), 4u);
    // The sets must match exactly: a program, volume (7), pan (10) and reverb (91) at tick 0. A
    // controller missing or added there fails the channel.
    for (int c : used)
        EXPECT_EQ(setUp[c], (std::set<int>{-1, 7, 10, 91})) << "channel " << c;
}
} // namespace
