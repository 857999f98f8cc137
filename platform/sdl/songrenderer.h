#pragma once

// A song played on the synthesizer block by block, on one thread. Each pass has a player of its
// own, so that every pass starts at the song's beginning; a pass ends in the block that reaches the
// song's length. A pass that ends within its first block ends the song instead of looping.

#include "platform/sdl/midisynth.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdlmidi
{
// A song as it is played: its bytes and the length of one pass.
struct Song
{
    std::string bytes;
    double microseconds = 0;
};

class SongRenderer
{
public:
    static constexpr int BLOCK = 64; // frames: the synthesizer's own block
    static constexpr std::int64_t ENDLESS = -1;

    // The first pass starts; passes is a number or ENDLESS.
    SongRenderer(std::shared_ptr<Synth> synth, std::shared_ptr<const Song> song, std::int64_t passes);
    ~SongRenderer(); // what sounds stops at once
    SongRenderer(const SongRenderer&) = delete;
    SongRenderer& operator=(const SongRenderer&) = delete;

    // Writes the next block, stereo, into the 2 * BLOCK samples; false once the song has ended and
    // nothing sounds any more, and then nothing is written.
    bool render(std::int16_t* block);

private:
    void startPass();
    void endPass();

    std::shared_ptr<Synth> mSynth;
    std::shared_ptr<const Song> mSong;
    std::int64_t mPassFrames;     // one pass, rounded up to whole frames
    std::int64_t mPassesLeft;     // after the one playing, or ENDLESS
    fluid_player_t* mPlayer = nullptr;
    std::int64_t mPlayedFrames = 0; // of the pass playing
};
} // namespace sdlmidi
