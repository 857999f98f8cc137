/*
 * Multiplies the seed by 16807 modulo 2147483647 on each draw and scales the result to a double.
 * The methods keep the seed between 1 and MODULUS - 1, since a seed of 0 would stay 0 on every
 * draw.
 */
#include "foundation/rndparkmiller.h"

#include "foundation/dbgexception.h"

#include <new>

static_assert(sizeof(std::int32_t) == 4, "Class relies on 32 bit longs.");

namespace
{
constexpr std::int32_t MULTIPLIER = 16807;
constexpr std::int32_t MODULUS = 2147483647;
constexpr std::int32_t QUOTIENT = 127773; // MODULUS / MULTIPLIER
constexpr std::int32_t REMAINDER = 2836;  // MODULUS % MULTIPLIER
constexpr std::int32_t DEFAULT_SEED = 122223;
} // namespace

RNDParkMiller::RNDParkMiller()
{
    applySeed(DEFAULT_SEED);
    DBG_ASSERT(invariant());
}

RNDParkMiller::RNDParkMiller(const RNDParkMiller& other)
    : RNDGenerator(), mSeed(other.mSeed), mSeedStack(other.mSeedStack)
{
    DBG_ASSERT(invariant());
}

bool RNDParkMiller::invariant() const
{
    return mSeed >= 1 && mSeed <= MODULUS - 1;
}

void RNDParkMiller::applySeed(std::int32_t seed)
{
    // Clears the sign bit. Seed -1 becomes 2147483647, which equals MODULUS and so falls back to
    // DEFAULT_SEED, as 0 does.
    mSeed = seed & 0x7FFFFFFF;
    if (mSeed == 0 || mSeed == MODULUS)
        mSeed = DEFAULT_SEED;
}

double RNDParkMiller::next()
{
    // Up to here the product fits: 16807 * 127773 is 2147480811.
    if (mSeed <= QUOTIENT)
    {
        mSeed = (MULTIPLIER * mSeed) % MODULUS;
    }
    else
    {
        // Schrage's method keeps every product within 31 bits.
        std::int32_t t = MULTIPLIER * (mSeed % QUOTIENT) - REMAINDER * (mSeed / QUOTIENT);
        // Seed 127774 gives 16807 - 2836 = 13971. Seed 255546 gives 0 - 5672, which MODULUS lifts
        // to 2147477975.
        if (t <= 0)
            t += MODULUS;
        mSeed = t;
    }
    // Seed 1 maps to 0, and the largest seed stays just below 1.
    return static_cast<double>(mSeed - 1) / static_cast<double>(MODULUS - 1);
}

void RNDParkMiller::popState()
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!mSeedStack.empty()&&"Non empty stack.");
    mSeed = mSeedStack.back();
    mSeedStack.pop_back();
    DBG_ASSERT(invariant());
}

void RNDParkMiller::pushState()
{
    DBG_ASSERT(invariant());
    mSeedStack.push_back(mSeed);
    DBG_ASSERT(invariant());
}

void RNDParkMiller::setSeed(std::int32_t seed)
{
    DBG_ASSERT(invariant());
    applySeed(seed);
    DBG_ASSERT(invariant());
}

RNDGenerator* RNDParkMiller::clone() const
{
    DBG_ASSERT(invariant());
    RNDParkMiller* parkMiller = new (std::nothrow) RNDParkMiller(*this);
    DBG_ASSERT(parkMiller&&"Park miller generator created successfully.");
    DBG_ASSERT(invariant());
    return parkMiller;
}
