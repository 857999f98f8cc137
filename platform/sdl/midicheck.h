#pragma once

// The structure of a Standard MIDI File, checked when it is loaded, so that a file the music
// player cannot read, a song that lasts no time, or one whose cost cannot be bounded fails the load
// with what is wrong with it. A song may have at most MAX_EVENTS_AT_ONCE events within any
// MOMENT_MICROSECONDS of its play, counted as it loops; the loader also bounds the file's size.

#include <cstdint>
#include <string>
#include <string_view>

namespace sdlmidi
{
constexpr int MAX_EVENTS_AT_ONCE = 1000;
constexpr double MOMENT_MICROSECONDS = 10000;

struct SongReading
{
    std::string fault; // what keeps the bytes from being a song the player can play; empty when nothing does
    double microseconds = 0; // one pass, as the player keeps time; 0 with a fault
};

SongReading readSong(std::string_view bytes);
} // namespace sdlmidi
