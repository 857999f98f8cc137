#pragma once

// Blocks of stereo sound made on one thread and mixed on another, without a lock: one thread fills
// blocks at the back, the other takes them from the front. Each block carries the number of the
// request it was made for.

#include "platform/sdl/songrenderer.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace sdlmidi
{
class BlockRing
{
public:
    struct Block
    {
        std::uint64_t request = 0;
        std::int16_t samples[2 * SongRenderer::BLOCK];
    };

    explicit BlockRing(std::size_t capacity) : mBlocks(capacity) {}

    // The maker's side: the block to fill next, null while the ring is full; then it is handed on.
    Block* back()
    {
        const std::uint64_t written = mWritten.load(std::memory_order_relaxed);
        if (written - mTaken.load(std::memory_order_acquire) == mBlocks.size())
            return nullptr;
        return &mBlocks[written % mBlocks.size()];
    }
    void pushBack() { mWritten.fetch_add(1, std::memory_order_release); }

    // The mixer's side: the oldest block, null while there is none; then it is given back.
    const Block* front() const
    {
        const std::uint64_t taken = mTaken.load(std::memory_order_relaxed);
        if (taken == mWritten.load(std::memory_order_acquire))
            return nullptr;
        return &mBlocks[taken % mBlocks.size()];
    }
    void popFront() { mTaken.fetch_add(1, std::memory_order_release); }

    // Counts of blocks handed on and given back since the start.
    std::uint64_t written() const { return mWritten.load(std::memory_order_relaxed); }
    std::uint64_t taken() const { return mTaken.load(std::memory_order_acquire); }

private:
    std::vector<Block> mBlocks;
    alignas(64) std::atomic<std::uint64_t> mWritten{0};
    alignas(64) std::atomic<std::uint64_t> mTaken{0};
};
} // namespace sdlmidi
