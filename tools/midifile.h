#pragma once

#include "tools/fileio.h"

#include <cstdint>
#include <vector>

namespace tools
{
// One event at an absolute tick: a channel message (status and data bytes), or a meta
// event written as 0xFF, its type and its data (the length is implied).
struct MidiEvent
{
    std::uint32_t tick = 0;
    std::vector<std::uint8_t> bytes;
};

struct MidiFile
{
    int format = 0;
    int division = 480; // ticks per quarter note
    std::vector<std::vector<MidiEvent>> tracks;
};

// A Standard MIDI File; every track's events must be in tick order.
Bytes encodeMidi(const MidiFile& file);
// The reverse, with running status; throws std::runtime_error on a malformed file.
MidiFile decodeMidi(const Bytes& bytes);
} // namespace tools
