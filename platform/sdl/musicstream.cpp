#include "platform/sdl/musicstream.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace sdlmidi
{
namespace
{
constexpr int BLOCK = SongRenderer::BLOCK;
// Blocks made ahead of the mixer for the playing request: about 0.37 s at 44.1 kHz, so that a
// thread held up that long leaves no gap. The ring holds more, so that a new request finds room
// while the blocks of the one before wait to be dropped.
constexpr std::uint64_t AHEAD = 256;
constexpr std::size_t RING = 4 * AHEAD;
} // namespace

MusicStream::MusicStream(int rate, int channels) : mRate(rate), mChannels(channels), mRing(RING)
{
    mThread = std::thread([this] { run(); });
    Mix_HookMusic(hook, this);
}

MusicStream::~MusicStream()
{
    Mix_HookMusic(nullptr, nullptr); // returns once the mixer is out of the hook
    mEnding = true;
    wake();
    mThread.join(); // it ends after the block it makes
}

void MusicStream::play(std::shared_ptr<Synth> synth, std::shared_ptr<const Song> song, std::int64_t passes)
{
    Request replaced{std::move(synth), std::move(song), passes, 0};
    {
        const std::lock_guard<std::mutex> lock(mRequestGuard);
        replaced.number = mRequest.number + 1;
        std::swap(mRequest, replaced);
        mRequested.store(mRequest.number, std::memory_order_release);
    }
    wake();
    // The song replaced is let go here, not under the lock.
}

void MusicStream::stop()
{
    play(nullptr, nullptr, 0);
}

void MusicStream::wake()
{
    mWakes.fetch_add(1, std::memory_order_release);
    mWakes.notify_one();
}

void SDLCALL MusicStream::hook(void* stream, Uint8* bytes, int length)
{
    auto* self = static_cast<MusicStream*>(stream);
    self->mix(reinterpret_cast<Sint16*>(bytes), length / static_cast<int>(sizeof(Sint16)) / self->mChannels);
}

void MusicStream::mix(Sint16* out, int frames)
{
    // What is not mixed here stays as the mixer silenced it.
    const std::uint64_t wanted = mRequested.load(std::memory_order_acquire);
    while (frames > 0)
    {
        const BlockRing::Block* block = mRing.front();
        if (!block)
            break;
        if (block->request != wanted)
        {
            mRing.popFront();
            mFramesMixed = 0;
            continue;
        }
        const int count = std::min(frames, BLOCK - mFramesMixed);
        const std::int16_t* in = block->samples + 2 * mFramesMixed;
        for (int i = 0; i < count; ++i, in += 2, out += mChannels)
        {
            if (mChannels == 1)
                out[0] = static_cast<Sint16>((in[0] + in[1]) / 2);
            else
            {
                out[0] = in[0];
                out[1] = in[1];
            }
        }
        frames -= count;
        mFramesMixed += count;
        if (mFramesMixed == BLOCK)
        {
            mRing.popFront();
            mFramesMixed = 0;
        }
    }
    wake();
}

bool MusicStream::requestWaits() const
{
    return mRequested.load(std::memory_order_acquire) != mTaken;
}

void MusicStream::take()
{
    Request request;
    {
        const std::lock_guard<std::mutex> lock(mRequestGuard);
        request = mRequest;
    }
    mTaken = request.number;
    mTakenAtBlock = mRing.written();
    mRenderer.reset();
    if (request.synth && request.song)
        mRenderer = std::make_unique<SongRenderer>(std::move(request.synth), std::move(request.song), request.passes);
}

void MusicStream::run()
{
    while (!mEnding.load(std::memory_order_acquire))
    {
        const std::uint32_t wakes = mWakes.load(std::memory_order_acquire);
        if (requestWaits())
            take();
        bool made = false;
        // Blocks of this request that the mixer has not taken.
        while (mRenderer && mRing.written() - std::max(mRing.taken(), mTakenAtBlock) < AHEAD && !requestWaits() &&
               !mEnding.load(std::memory_order_acquire))
        {
            BlockRing::Block* block = mRing.back();
            if (!block)
                break;
            if (!mRenderer->render(block->samples))
            {
                mRenderer.reset();
                break;
            }
            block->request = mTaken;
            mRing.pushBack();
            made = true;
        }
        if (!made)
            mWakes.wait(wakes, std::memory_order_acquire);
    }
    mRenderer.reset();
}
} // namespace sdlmidi
