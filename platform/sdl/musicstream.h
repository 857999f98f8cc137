#pragma once

// MIDI music in the mixer's music stream. A thread of the stream's own plays the song on the
// synthesizer, in whole blocks, a little ahead into a ring; the mixer's hook only copies the blocks
// made for the latest request. So no song, however heavy, holds up the mixer, and with it the calls
// that wait for the mixer: a song that cannot keep up leaves silence in the music. The calls here
// only leave the thread a request.

#include "platform/sdl/blockring.h"
#include "platform/sdl/songrenderer.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace sdlmidi
{
class MusicStream
{
public:
    static constexpr std::int64_t ENDLESS = SongRenderer::ENDLESS;

    // Hooked into the open mixer, whose output is 16-bit at the rate, in the channels.
    MusicStream(int rate, int channels);
    ~MusicStream(); // unhooked, the song ended, the thread ended
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    int rate() const { return mRate; }

    // Plays the song from its beginning, the number of passes or ENDLESS, on the synthesizer
    // (at the stream's rate); it replaces the song before at once.
    void play(std::shared_ptr<Synth> synth, std::shared_ptr<const Song> song, std::int64_t passes);
    void stop();

private:
    struct Request
    {
        std::shared_ptr<Synth> synth;
        std::shared_ptr<const Song> song; // none: stopped
        std::int64_t passes = 0;
        std::uint64_t number = 0;
    };

    static void SDLCALL hook(void* stream, Uint8* bytes, int length);
    void mix(Sint16* out, int frames);
    void wake();
    void run();
    void take();
    bool requestWaits() const;

    const int mRate;
    const int mChannels;

    std::mutex mRequestGuard; // held only to copy the request
    Request mRequest;
    std::atomic<std::uint64_t> mRequested{0}; // the latest request's number
    std::atomic<std::uint32_t> mWakes{0};     // changed to wake the thread
    std::atomic<bool> mEnding{false};
    BlockRing mRing;

    // The thread's own.
    std::uint64_t mTaken = 0;
    std::uint64_t mTakenAtBlock = 0; // the ring's count of blocks written when the request was taken
    std::unique_ptr<SongRenderer> mRenderer;

    // The mixer's own.
    int mFramesMixed = 0; // of the block at the front

    std::thread mThread;
};
} // namespace sdlmidi
