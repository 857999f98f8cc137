#include "platform/sdl/songrenderer.h"

#include <cmath>
#include <cstdio>

namespace sdlmidi
{
namespace
{
constexpr int RESET_CONTROLLERS = 121;
} // namespace

SongRenderer::SongRenderer(std::shared_ptr<Synth> synth, std::shared_ptr<const Song> song, std::int64_t passes)
    : mSynth(std::move(synth)), mSong(std::move(song)),
      mPassFrames(static_cast<std::int64_t>(std::ceil(mSong->microseconds * mSynth->rate() / 1e6))),
      mPassesLeft(passes)
{
    if (mPassesLeft != 0)
        startPass();
}

SongRenderer::~SongRenderer()
{
    endPass();
    fluid_synth_system_reset(mSynth->get());
}

void SongRenderer::startPass()
{
    if (mPassesLeft > 0)
        --mPassesLeft;
    mPlayedFrames = 0;
    mPlayer = new_fluid_player(mSynth->get());
    if (mPlayer && fluid_player_add_mem(mPlayer, mSong->bytes.data(), mSong->bytes.size()) == FLUID_OK &&
        fluid_player_play(mPlayer) == FLUID_OK)
        return;
    endPass();
    mPassesLeft = 0;
    std::fprintf(stderr, "The music stops: no player could be made for it.\n");
}

void SongRenderer::endPass()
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

bool SongRenderer::render(std::int16_t* block)
{
    fluid_synth_t* synth = mSynth->get();
    if (!mPlayer && fluid_synth_get_active_voice_count(synth) == 0)
        return false;
    // The player runs at the block's start: what falls in the block sounds in it.
    fluid_synth_write_s16(synth, BLOCK, block, 0, 2, block, 1, 2);
    if (!mPlayer)
        return true;
    mPlayedFrames += BLOCK;
    // A player that could not read the song is done at once.
    if (mPlayedFrames < mPassFrames && fluid_player_get_status(mPlayer) != FLUID_PLAYER_DONE)
        return true;
    const bool advanced = mPlayedFrames > BLOCK;
    endPass();
    if (advanced && mPassesLeft != 0)
        startPass();
    return true;
}
} // namespace sdlmidi
