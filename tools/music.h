#pragma once

#include "tools/fileio.h"

namespace tools
{
// The game's one music track: a seamless loop of whole bars in D minor, General MIDI.
Bytes composeGameTrack();

constexpr int TRACK_TEMPO_BPM = 108;
constexpr int TRACK_BARS = 48;
constexpr int TRACK_DIVISION = 480;
} // namespace tools
