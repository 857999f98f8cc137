#pragma once

// The structure of a Standard MIDI File, checked when it is loaded, so that a file the music
// player cannot read, or a song that lasts no time, fails the load with what is wrong with it.

#include <string>
#include <string_view>

namespace sdlmidi
{
// What keeps the bytes from being a MIDI file the player can read through; empty when nothing does.
std::string faultOf(std::string_view bytes);
} // namespace sdlmidi
