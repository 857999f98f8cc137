/*
 * Draws numbers by combining two words of a circular table, which another generator fills bit by
 * bit. The constructor and setSeed fill the table; after that, next works on the table alone.
 */
#include "foundation/rndregister256.h"

#include "foundation/dbgexception.h"

#include <new>

static_assert(sizeof(std::uint32_t) == 4, "Class relies on 32-bit unsigned long ints.");

namespace
{
constexpr int TAP = 103;
constexpr double TWO_TO_MINUS_32 = 2.3283064365386963e-10;
} // namespace

// Works on a clone, so the caller's generator is not advanced and need not outlive this one.
RNDRegister256::RNDRegister256(const RNDGenerator& initializer)
    : mInitializer(initializer.clone()), mIndex(0), mWords{}
{
    fill();
    DBG_ASSERT(invariant());
}

RNDRegister256::RNDRegister256(const RNDRegister256& other)
    : RNDGenerator(), mInitializer(other.mInitializer->clone()), mIndex(other.mIndex), mWords(other.mWords),
      mStateStack(other.mStateStack)
{
    DBG_ASSERT(invariant());
}

// The assertion may throw, hence noexcept(false), as in the base class.
RNDRegister256::~RNDRegister256() noexcept(false)
{
    DBG_ASSERT(invariant());
    delete mInitializer;
}

bool RNDRegister256::invariant() const
{
    return mIndex >= 0 && mIndex < WORD_COUNT && mInitializer != nullptr;
}

void RNDRegister256::fill()
{
    mIndex = 0;
    for (std::uint32_t& word : mWords)
    {
        word = 0;
        for (int bit = 0; bit < 32; ++bit)
        {
            // One draw decides one bit, lowest first, so a word takes 32 draws.
            if (mInitializer->next() >= 0.5)
                word |= std::uint32_t{1} << bit;
        }
    }
    // Every third word from word 3 gets a leading one at its own bit, so these 32 words are independent.
    for (int k = 0; k < 32; ++k)
    {
        std::uint32_t& word = mWords[3 + 3 * k];
        // For k = 2, word 9 loses its top two bits and gets the third set, so it starts with 001.
        word = (word & (0xFFFFFFFFu >> k)) | (0x80000000u >> k);
    }
}

double RNDRegister256::next()
{
    // The modulo wraps the second index round the table; only the word at mIndex is overwritten.
    const std::uint32_t x = mWords[mIndex] ^ mWords[(mIndex + TAP) % WORD_COUNT];
    mWords[mIndex] = x;
    mIndex = (mIndex + 1) % WORD_COUNT;
    // The largest word, 0xFFFFFFFF, still gives a result below 1.
    return static_cast<double>(x) * TWO_TO_MINUS_32;
}

void RNDRegister256::popState()
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!mStateStack.empty()&&"Non empty stack.");
    // Brings back the index and the table, but not the initializer's state.
    mIndex = mStateStack.back().index;
    mWords = mStateStack.back().words;
    mStateStack.pop_back();
    DBG_ASSERT(invariant());
}

void RNDRegister256::pushState()
{
    DBG_ASSERT(invariant());
    mStateStack.push_back(State{mIndex, mWords});
    DBG_ASSERT(invariant());
}

void RNDRegister256::setSeed(std::int32_t seed)
{
    DBG_ASSERT(invariant());
    mInitializer->setSeed(seed);
    // Also resets the index to 0; states pushed earlier stay on the stack.
    fill();
    DBG_ASSERT(invariant());
}

RNDGenerator* RNDRegister256::clone() const
{
    DBG_ASSERT(invariant());
    RNDRegister256* register256 = new (std::nothrow) RNDRegister256(*this);
    DBG_ASSERT(register256&&"Register256 created successfully.");
    DBG_ASSERT(invariant());
    return register256;
}
