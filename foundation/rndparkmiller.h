/*
 * The whole state is one seed, which next replaces on each draw, plus a stack of saved seeds.
 */
#pragma once

#include "foundation/rndgenerator.h"

#include <cstdint>
#include <vector>

// The minimal standard multiplicative congruential generator (Park and Miller).
class RNDParkMiller : public RNDGenerator
{
public:
    RNDParkMiller();
    RNDParkMiller(const RNDParkMiller& other);
    RNDParkMiller& operator=(const RNDParkMiller&) = delete;

    double next() override;
    void popState() override;
    void pushState() override;
    void setSeed(std::int32_t seed) override;
    RNDGenerator* clone() const override;

private:
    bool invariant() const;
    // Brings any seed into the range that invariant demands.
    void applySeed(std::int32_t seed);

    // From 1 to 2147483646.
    std::int32_t mSeed;
    std::vector<std::int32_t> mSeedStack;
};
