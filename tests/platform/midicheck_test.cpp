/*
 * Hands MIDI files built in memory to sdlmidi::readSong and compares the fault text it gives back
 * and, for the timed songs, the length of one pass. The byte strings at the top are bare track
 * events; midiTrack puts a chunk around them, midiHeader goes in front, and midiFile makes a whole
 * file of a single track. The cases cut, overwrite or splice these pieces to bring about the fault
 * they expect. Fault texts are compared whole, so the reader's wording and these tests have to
 * change together.
 */
#include "platform/sdl/midicheck.h"
#include "tests/platform/soundfiles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
using testsupport::TimedSong;
using testsupport::chordEvents;
using testsupport::midiFile;
using testsupport::midiHeader;
using testsupport::midiTrack;

// The leading zero is the delta time, the last one the event's length. Cases that need the end at
// a later tick drop the first byte with substr(1) and put another delta time before the rest.
const std::string END = {'\x00', '\xFF', '\x2F', '\x00'};
// A note a beat long, the second one in running status.
const std::string NOTES = {'\x00', '\xC0', '\x00', '\x00', '\x90', '\x3C', '\x64', '\x60', '\x3C', '\x00', '\x00', '\x40', '\x50',
                           '\x60', '\x80', '\x40', '\x00'};
// Tempo, time signature, key signature and a sequence name.
const std::string CONDUCTOR = {'\x00', '\xFF', '\x51', '\x03', '\x07', '\xA1', '\x20', '\x00', '\xFF', '\x58', '\x04', '\x04',
                               '\x02', '\x18', '\x08', '\x00', '\xFF', '\x59', '\x02', '\x00', '\x00', '\x00', '\xFF', '\x03',
                               '\x04', 't',    'u',    'n',    'e'};
// The length of 5 counts the closing F7 along with the four bytes before it.
const std::string SYSEX = {'\x00', '\xF0', '\x05', '\x7E', '\x7F', '\x09', '\x01', '\xF7'};

// The lengths written in the chunk headers stay as they were, so the last chunk then claims more
// bytes than the file has left.
std::string cut(const std::string& bytes, std::size_t missing)
{
    return bytes.substr(0, bytes.size() - missing);
}

// The bytes with the one at the offset replaced.
std::string with(std::string bytes, std::size_t at, char value)
{
    // The string came in by value, so the shared constant it was copied from stays whole. The
    // offset must lie inside it.
    bytes[at] = value;
    return bytes;
}

struct Case
{
    // Becomes part of the test's name in GoogleTest, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    std::string bytes;
    std::string fault; // empty: the file passes
};

// GoogleTest finds this by the argument's type and prints the name in place of a dump of the
// file's bytes.
void PrintTo(const Case& file, std::ostream* out)
{
    *out << file.name;
}

// The header takes bytes 0 to 13, "MTrk" 14 to 17 and the track's length 18 to 21; the events
// follow, 17 bytes of notes and 4 of end. The offsets in the cases rest on this layout: 0x7F at
// byte 20 turns the length 21 (0x15) into 0x7F15, or 32533, far beyond the end of the file.
const std::string GOOD = midiFile(NOTES + END);

// A beat later (96 ticks a beat), the end of the track.
const std::string END_A_BEAT_LATER = {'\x60', '\xFF', '\x2F', '\x00'};

// Note-ons a tick apart (5.2 ms at the first tempo).
std::string run(int notes)
{
    // The channel changes from note to note, so a status byte is written for each. The remainders
    // keep the status within 0x90 to 0x9F and the key below 0x80, where it cannot pass for a
    // status: note 130 is key 2 on channel 2.
    std::string events;
    for (int i = 0; i < notes; ++i)
        events += std::string{'\x01', static_cast<char>(0x90 | i % 16), static_cast<char>(i % 128), '\x64'};
    return events;
}

// The count is that of the whole crowded window, not the excess over 1000, and the time is where
// that window starts, in seconds with three decimals.
std::string tooMany(int events, const char* at)
{
    return std::to_string(events) + " events within 10 ms at " + at + ", more than the 1000 a song may have at one instant";
}
// The second track holds 29 bytes of events, so the case that cuts 12 bytes off the end damages
// that track and leaves the first one whole.
const std::string TWO_TRACKS = midiHeader(1, 2, 96) + midiTrack(CONDUCTOR + END) + midiTrack(SYSEX + NOTES + END);

class MidiCheck : public ::testing::TestWithParam<Case>
{
};

TEST_P(MidiCheck, NamesWhatIsWrongWithTheFile)
{
    EXPECT_EQ(sdlmidi::readSong(GetParam().bytes).fault, GetParam().fault);
}

// The crowding cases count events within 10 ms; a tick is 5.2 ms at the first tempo.
// ADenseStretchLater: five beats make 2.5 s, where 600 notes, then one a tick later and 400 with
// it, give 1001. NotesAtBothSidesOfTheLoop: 0x5F is 95 ticks or 0.495 s, and the 401 notes there
// come a tick before the next pass's 600. AShortSongThatLoops lasts one tick, so two passes share
// a window: twice 500 is allowed, twice 501 is 1002. ATempoOfAnotherTrack: 1001 ticks at 500
// microseconds a beat last 5.2 ms.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiCheck,
    ::testing::Values(
        Case{"FormatZero", GOOD, ""},
        Case{"FormatOneWithSysexAndMetaEvents", TWO_TRACKS, ""},
        Case{"FormatTwo", midiHeader(2, 2, 480) + midiTrack(NOTES + END) + midiTrack(END), ""},
        Case{"CutByOneByte", cut(GOOD, 1), "chunk 1 after the header: longer than the rest of the file"},
        Case{"CutMidTrack", cut(GOOD, 9), "chunk 1 after the header: longer than the rest of the file"},
        Case{"CutInTheSecondTrack", cut(TWO_TRACKS, 12), "chunk 2 after the header: longer than the rest of the file"},
        Case{"CutInTheHeader", GOOD.substr(0, 11), "the header is cut short"},
        Case{"CutInTheTrackHeader", GOOD.substr(0, 18), "chunk 1 after the header: cut inside its header"},
        Case{"CutAfterTheHeader", GOOD.substr(0, 14), "the header's track count is 1, the file's is 0"},
        Case{"TrackLengthBeyondTheFile", with(GOOD, 20, '\x7F'), "chunk 1 after the header: longer than the rest of the file"},
        Case{"MissingEndOfTrack", midiFile(NOTES), "track 1: no end-of-track event at its end"},
        Case{"EventsAfterEndOfTrack", midiFile(END + NOTES), "track 1: bytes after its end-of-track event"},
        Case{"EndOfTrackWithData", midiFile(NOTES + std::string{'\x00', '\xFF', '\x2F', '\x01', '\x00'}),
             "track 1: end-of-track event of length 1, not 0"},
        Case{"TrackCutInsideAnEvent", midiFile(NOTES + std::string{'\x00', '\xFF'}), "track 1: cut inside an event"},
        Case{"NoteCutShort", midiFile(NOTES + std::string{'\x00', '\x90', '\x3C'}),
             "track 1: an event longer than the rest of the track"},
        Case{"DeltaTimeOfFiveBytes", midiFile(std::string{'\x81', '\x80', '\x80', '\x80', '\x00', '\x90', '\x3C', '\x40'} + END),
             "track 1: a number longer than four bytes"},
        Case{"MetaLongerThanTheTrack", midiFile(NOTES + std::string{'\x00', '\xFF', '\x01', '\x0A', 'a'} + END),
             "track 1: an event longer than the rest of the track"},
        Case{"SysexLongerThanTheTrack", midiFile(std::string{'\x00', '\xF0', '\x40', '\x7E'} + END),
             "track 1: an event longer than the rest of the track"},
        Case{"TempoOfTwoBytes", midiFile(std::string{'\x00', '\xFF', '\x51', '\x02', '\x07', '\xA1'} + NOTES + END),
             "track 1: tempo event of length 2, not 3"},
        Case{"RunningStatusWithoutAStatus", midiFile(std::string{'\x00', '\x3C', '\x40'} + END),
             "track 1: a data byte without a status"},
        Case{"RunningStatusAfterAMetaEvent", testsupport::runningStatusAfterAMetaEvent(),
             "track 1: a data byte without a status"},
        Case{"RunningStatusAfterASysex", testsupport::runningStatusAfterASysex(), "track 1: a data byte without a status"},
        Case{"StatusRepeatedAfterAMetaEvent",
             midiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x00', '\xFF', '\x01', '\x01', 'x', '\x60', '\x80', '\x3C',
                                  '\x00'} +
                      END),
             ""},
        Case{"NoTicksAtAll", testsupport::songOfNoTicks(), "a song that lasts no time: every event is at its first tick"},
        Case{"NotesAllAtTheFirstTick",
             midiFile(std::string{'\x00', '\x90', '\x3C', '\x40', '\x00', '\x80', '\x3C', '\x00'} + END),
             "a song that lasts no time: every event is at its first tick"},
        Case{"ATempoEventAlone", midiFile(std::string{'\x00', '\xFF', '\x51', '\x03', '\x07', '\xA1', '\x20'} + END),
             "a song that lasts no time: every event is at its first tick"},
        Case{"OnlyTheEndLater", midiHeader(1, 2, 96) + midiTrack(END) + midiTrack(std::string{'\x60', '\xFF', '\x2F', '\x00'}), ""},
        Case{"EscapedSysex", midiFile(std::string{'\x00', '\xF7', '\x01', '\x7E'} + END),
             "track 1: status byte 0xF7, which the player does not read in a file"},
        Case{"DamageInTheSecondTrack", midiHeader(1, 2, 96) + midiTrack(CONDUCTOR + END) + midiTrack(NOTES),
             "track 2: no end-of-track event at its end"},
        Case{"NotAHeader", "MTrk" + GOOD.substr(4), "no MThd header"},
        Case{"HeaderLengthEight", "MThd" + std::string{'\x00', '\x00', '\x00', '\x08'} + GOOD.substr(8, 6) + '\0' + '\0' +
                                      GOOD.substr(14),
             "the header's length is 8, not 6"},
        Case{"FormatThree", midiHeader(3, 1, 96) + midiTrack(END), "format 3 is none of 0, 1 and 2"},
        Case{"ZeroTracks", midiHeader(1, 0, 96), "the header counts no tracks"},
        Case{"FormatZeroWithTwoTracks", midiHeader(0, 2, 96) + midiTrack(END) + midiTrack(END),
             "format 0 holds one track, the header counts 2"},
        Case{"MoreTracksCountedThanPresent", midiHeader(1, 3, 96) + midiTrack(END) + midiTrack(END),
             "the header's track count is 3, the file's is 2"},
        Case{"FewerTracksCountedThanPresent", midiHeader(1, 1, 96) + midiTrack(END) + midiTrack(END),
             "the header's track count is 1, the file's is 2"},
        Case{"ChunkThatIsNotATrack", GOOD.substr(0, 14) + "XFIH" + std::string{'\0', '\0', '\0', '\x01', 'x'} + GOOD.substr(14),
             "chunk 1 after the header: not a track (MTrk)"},
        Case{"DivisionOfZero", midiHeader(0, 1, 0) + midiTrack(END), "a time division of 0 ticks a beat"},
        Case{"SmpteDivision", midiHeader(0, 1, 0xE728) + midiTrack(END), "SMPTE time division, which the player does not read"},
        Case{"ATempoOfZero", midiFile(testsupport::tempoEvent(0) + NOTES + END), "track 1: a tempo of 0 microseconds a beat"},
        // What a song may have at one instant, and what it may not.
        Case{"AThousandNotesAtOnce", midiFile(chordEvents(1000) + END_A_BEAT_LATER), ""},
        Case{"MoreNotesAtOnce", midiFile(chordEvents(1001) + END_A_BEAT_LATER), tooMany(1001, "0.000 s")},
        Case{"ADenseStretchLater",
             midiFile(NOTES + NOTES + END_A_BEAT_LATER.substr(0, 1) + chordEvents(600).substr(1) + run(1) + chordEvents(400) +
                      END_A_BEAT_LATER),
             tooMany(1001, "2.500 s")},
        Case{"TwoTracksAtOneInstant",
             midiHeader(1, 2, 96) + midiTrack(chordEvents(600) + END_A_BEAT_LATER) + midiTrack(chordEvents(401) + END),
             tooMany(1001, "0.000 s")},
        // The first track's tempo crowds the second one's notes, a tick apart, into 5 ms; its two tempo
        // events count too.
        Case{"ATempoOfAnotherTrack",
             midiHeader(1, 2, 96) +
                 midiTrack(testsupport::tempoEvent(500) + testsupport::midiQuantity(1100) +
                           testsupport::tempoEvent(500000).substr(1) + END_A_BEAT_LATER) +
                 midiTrack(run(1001) + END),
             tooMany(1003, "0.000 s")},
        // Played without end, the next pass follows at once.
        Case{"NotesAtBothSidesOfTheLoop",
             midiFile(chordEvents(600) + '\x5F' + chordEvents(401).substr(1) + std::string{'\x01', '\xFF', '\x2F', '\x00'}),
             tooMany(1001, "0.495 s")},
        Case{"AShortSongThatLoops", midiFile(chordEvents(500) + std::string{'\x01', '\xFF', '\x2F', '\x00'}), ""},
        Case{"AShortSongThatLoopsWithMore", midiFile(chordEvents(501) + std::string{'\x01', '\xFF', '\x2F', '\x00'}),
             tooMany(1002, "0.000 s")}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class SongLength : public ::testing::TestWithParam<TimedSong>
{
};

// The length of a pass, as the player keeps time: beats at the tempo of their time.
TEST_P(SongLength, FollowsTheTempoEventsOfEveryTrack)
{
    const sdlmidi::SongReading reading = sdlmidi::readSong(GetParam().bytes);
    EXPECT_EQ(reading.fault, "");
    // A tick at the first tempo is 500000 / 96 microseconds, which has no exact binary value, so a
    // small difference is let through.
    EXPECT_NEAR(reading.microseconds, GetParam().microseconds, 0.001);
}

// Two beats at the first tempo (120 a minute) and two at the tempo set at their start.
std::string twoAndTwoBeats(const std::string& tempo)
{
    // The tempo event falls on tick 192, where the first two beats end. With 1000000 microseconds
    // a beat the song lasts 2 x 0.5 s + 2 x 1 s = 3 s. The second run of notes opens with a status
    // byte, as it must after a meta event, which ends running status.
    return midiFile(NOTES + tempo + NOTES + END);
}

// In the last song the tempo changes at tick 960, two beats in at 480 ticks a beat, or 1000000
// microseconds. The second track's remaining 960 ticks are two beats at 250000, which adds 500000.
// A reader that kept a tempo for each track would get 2000000.
INSTANTIATE_TEST_SUITE_P(
    Songs, SongLength,
    ::testing::Values(TimedSong{"TwoBeatsAtTheFirstTempo", GOOD, 1000000},
                      TimedSong{"TwoBeatsThenTwoAtSixtyAMinute", twoAndTwoBeats(testsupport::tempoEvent(1000000)), 3000000},
                      TimedSong{"TheLongestTrack", midiHeader(1, 2, 96) + midiTrack(END) + midiTrack(NOTES + NOTES + END), 2000000},
                      TimedSong{"ATempoOfTheFirstTrackForTheSecond",
                             midiHeader(1, 2, 480) +
                                 midiTrack(testsupport::midiQuantity(960) + testsupport::tempoEvent(250000).substr(1) + END) +
                                 midiTrack(testsupport::midiQuantity(1920) + END.substr(1)),
                             1500000}),
    [](const ::testing::TestParamInfo<TimedSong>& info) { return std::string(info.param.name); });
} // namespace
