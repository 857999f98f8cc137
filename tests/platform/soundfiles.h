#pragma once

// The bytes of small sound files for tests of what is heard.

#include <cstdint>
#include <ostream>
#include <string>

namespace testsupport
{
// A named song for a table of test cases, and how long one pass of it lasts.
struct TimedSong
{
    const char* name;
    std::string bytes;
    double microseconds;
};
void PrintTo(const TimedSong& song, std::ostream* out);

// A 16-bit stereo WAV at 44.1 kHz whose every sample is the value: overlapping plays add up exactly.
std::string constantWave(std::int16_t value, int frames);
// The header chunk of a MIDI file, and a track chunk of events (end of track included).
std::string midiHeader(int format, int tracks, int division);
std::string midiTrack(const std::string& events);
// A MIDI file of format 0: the one track's events, 96 ticks a beat.
std::string midiFile(const std::string& trackEvents);
// A number of the MIDI file format (a delta time, a length), in as many bytes as it needs.
std::string midiQuantity(std::uint32_t value);
// A tempo event of so many microseconds a beat, at the delta time 0.
std::string tempoEvent(std::uint32_t microsecondsPerBeat);
// So many note-ons at one instant (delta times 0), over every channel and key.
std::string chordEvents(int notes);
// Songs a player once hung on: one whose every event is at tick 0, and data bytes in running status
// right after a meta event and after a sysex, which end running status.
std::string songOfNoTicks();
std::string runningStatusAfterAMetaEvent();
std::string runningStatusAfterASysex();
// A note one tick long: a song that lasts a few milliseconds.
std::string songOfOneTick();
} // namespace testsupport
