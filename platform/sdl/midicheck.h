#pragma once

// The structure of a Standard MIDI File, checked before the mixer's player sees it: that player
// spins for ever on a file it cannot read.

#include <string>
#include <string_view>

namespace sdlmidi
{
// What keeps the bytes from being a MIDI file the player can read through; empty when nothing does.
std::string faultOf(std::string_view bytes);
} // namespace sdlmidi
