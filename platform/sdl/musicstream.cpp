#include "platform/sdl/musicstream.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

namespace sdlmidi
{
namespace
{
// The synthesizer's block: its player runs at the start of each, so a pass's end is seen within one.
constexpr int BLOCK = 64;
constexpr int RESET_CONTROLLERS = 121;
} // namespace

MusicStream::MusicStream(int rate, int channels) : mRate(rate), mChannels(channels)
{
    Mix_HookMusic(hook, this);
}

MusicStream::~MusicStream()
{
    Mix_HookMusic(nullptr, nullptr); // returns once the mixer is out of the hook
    endPass();
}

void MusicStream::play(std::shared_ptr<Synth> synth, std::shared_ptr<const std::string> song, std::int64_t passes)
{
    Request replaced{std::move(synth), std::move(song), passes, 0};
    const std::lock_guard<std::mutex> lock(mRequestGuard);
    replaced.number = mRequest.number + 1;
    std::swap(mRequest, replaced);
}

void MusicStream::stop()
{
    play(nullptr, nullptr, 0);
}

void SDLCALL MusicStream::hook(void* stream, Uint8* bytes, int length)
{
    auto* self = static_cast<MusicStream*>(stream);
    self->mix(reinterpret_cast<Sint16*>(bytes), length / static_cast<int>(sizeof(Sint16)) / self->mChannels);
}

void MusicStream::take()
{
    Request request;
    {
        const std::lock_guard<std::mutex> lock(mRequestGuard);
        if (mRequest.number == mTaken)
            return;
        request = mRequest;
    }
    mTaken = request.number;
    endPass();
    if (mSynth)
        fluid_synth_system_reset(mSynth->get()); // what sounded stops at once
    mSynth = std::move(request.synth);
    mSong = mSynth ? std::move(request.song) : nullptr;
    mPassesLeft = request.passes;
    if (mSong)
        startPass();
}

void MusicStream::startPass()
{
    mPassFrames = 0;
    mPassTicks = -1;
    if (mPassesLeft > 0)
        --mPassesLeft;
    mPlayer = new_fluid_player(mSynth->get());
    if (mPlayer && fluid_player_add_mem(mPlayer, mSong->data(), mSong->size()) == FLUID_OK &&
        fluid_player_play(mPlayer) == FLUID_OK)
        return;
    endPass();
    mPassesLeft = 0;
    if (!mPlayerFailed)
        std::fprintf(stderr, "The music stops: no player could be made for it.\n");
    mPlayerFailed = true;
}

void MusicStream::endPass()
{
    if (!mPlayer)
        return;
    delete_fluid_player(mPlayer);
    mPlayer = nullptr;
    // Held notes and pedals end; what still sounds dies away into the next pass.
    fluid_synth_t* synth = mSynth->get();
    for (int channel = 0; channel < fluid_synth_count_midi_channels(synth); ++channel)
        fluid_synth_cc(synth, channel, RESET_CONTROLLERS, 0);
    fluid_synth_all_notes_off(synth, -1);
}

void MusicStream::mix(Sint16* out, int frames)
{
    take();
    if (!mSong)
        return; // the mixer has silenced the stream
    Sint16 block[2 * BLOCK];
    while (frames > 0)
    {
        const int count = std::min(frames, BLOCK);
        fluid_synth_write_s16(mSynth->get(), count, block, 0, 2, block, 1, 2);
        if (mPlayer)
            follow(count);
        for (int i = 0; i < count; ++i, out += mChannels)
        {
            if (mChannels == 1)
                out[0] = static_cast<Sint16>((block[2 * i] + block[2 * i + 1]) / 2);
            else
            {
                out[0] = block[2 * i];
                out[1] = block[2 * i + 1];
            }
        }
        frames -= count;
    }
}

void MusicStream::follow(int frames)
{
    mPassFrames += frames;
    // The player reads the song in its first block; its last event is sent in the block that reaches it.
    if (mPassTicks < 0)
        mPassTicks = fluid_player_get_total_ticks(mPlayer);
    if (fluid_player_get_current_tick(mPlayer) < mPassTicks && fluid_player_get_status(mPlayer) == FLUID_PLAYER_PLAYING)
        return;
    const bool advanced = mPassFrames > BLOCK;
    endPass();
    if (advanced && mPassesLeft != 0)
        startPass();
}
} // namespace sdlmidi
