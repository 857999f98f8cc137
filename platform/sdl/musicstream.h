#pragma once

// MIDI music in the mixer's music stream: a song is played on the synthesizer by a player of its
// own for each pass, so that every play and every loop starts at its beginning. The mixer's thread
// makes, runs and ends the players; the calls here only leave it a request, so that no song can
// hold them up. A pass that lasts no time ends the song instead of looping.

#include "platform/sdl/midisynth.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace sdlmidi
{
class MusicStream
{
public:
    static constexpr std::int64_t ENDLESS = -1;

    // Hooked into the open mixer, whose output is 16-bit at the rate, in the channels.
    MusicStream(int rate, int channels);
    ~MusicStream(); // unhooked, the song ended
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    int rate() const { return mRate; }

    // Plays the song from its beginning, the number of passes or ENDLESS, on the synthesizer
    // (at the stream's rate); it replaces the song before.
    void play(std::shared_ptr<Synth> synth, std::shared_ptr<const std::string> song, std::int64_t passes);
    void stop();

private:
    struct Request
    {
        std::shared_ptr<Synth> synth;
        std::shared_ptr<const std::string> song; // none: stopped
        std::int64_t passes = 0;
        std::uint64_t number = 0;
    };

    static void SDLCALL hook(void* stream, Uint8* bytes, int length);
    void mix(Sint16* out, int frames);
    void take();
    void follow(int frames);
    void startPass();
    void endPass();

    const int mRate;
    const int mChannels;

    std::mutex mRequestGuard; // held only to copy the request
    Request mRequest;

    // The mixer thread's own.
    std::uint64_t mTaken = 0;
    std::shared_ptr<Synth> mSynth;
    std::shared_ptr<const std::string> mSong;
    std::int64_t mPassesLeft = 0;
    fluid_player_t* mPlayer = nullptr;
    std::int64_t mPassFrames = 0;
    int mPassTicks = -1; // the song's length, once its player has read it
    bool mPlayerFailed = false;
};
} // namespace sdlmidi
