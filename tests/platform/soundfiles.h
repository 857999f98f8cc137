#pragma once

// The bytes of small sound files for tests of what is heard.

#include <cstdint>
#include <string>

namespace testsupport
{
// A 16-bit stereo WAV at 44.1 kHz whose every sample is the value: overlapping plays add up exactly.
std::string constantWave(std::int16_t value, int frames);
// A MIDI file of the one track's events (end of track included), 96 ticks a beat.
std::string midiFile(const std::string& trackEvents);
} // namespace testsupport
