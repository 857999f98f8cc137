/*
 * Fixes the exact output of both generators and their rules for seeds, state stacks and clones.
 * Park-Miller multiplies its seed by 16807 modulo 2147483647 and returns (seed - 1) / 2147483646,
 * so its expected draws can be worked by hand. The register generator fills its words with draws
 * from an initializer, so its tests vary that initializer: seeded, reseeded, or scripted to expose
 * single bits. Doubles are compared exactly, so even a reordering of the arithmetic can break a
 * test.
 */
#include "foundation/rndparkmiller.h"
#include "foundation/rndregister256.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "tests/foundation/failingallocation.h"
#include "tests/foundation/scriptedgenerator.h"
#include "tests/graphics/failure.h"

namespace
{
// Advances the generator; some tests call it just for that and drop the values.
std::vector<double> draws(RNDGenerator& generator, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(generator.next());
    return values;
}

RNDParkMiller parkMillerSeeded(std::int32_t seed)
{
    RNDParkMiller generator;
    generator.setSeed(seed);
    return generator;
}
} // namespace

TEST(RNDParkMiller, NewGeneratorStartsFromTheDefaultSeed)
{
    RNDParkMiller generator;
    // 122223 * 16807 stays below the modulus.
    EXPECT_EQ(generator.next(), (122223.0 * 16807.0 - 1.0) / 2147483646.0);
    // A second new generator gives the same first draw, so construction shares no running state.
    // The literal recurs below as the sign of the default seed.
    RNDParkMiller fresh;
    EXPECT_EQ(fresh.next(), 0.9565623299745492);
}

TEST(RNDParkMiller, MinimalStandardCheckValueFromSeedOne)
{
    RNDParkMiller generator = parkMillerSeeded(1);
    EXPECT_EQ(generator.next(), 7.825903601782307e-06);
    EXPECT_EQ(7.825903601782307e-06, (16807.0 - 1.0) / 2147483646.0);
    double last = 0.0;
    // Starts at 1 because one draw was already taken above: 1 + 9999 = 10000.
    for (int i = 1; i < 10000; ++i)
        last = generator.next();
    // The 10 000th seed is Park and Miller's published 1043618065.
    EXPECT_EQ(last, (1043618065.0 - 1.0) / 2147483646.0);
}

TEST(RNDParkMiller, SeedIsTheLow31BitsWithZeroAndModulusReplaced)
{
    const double defaultFirst = 0.9565623299745492;
    const double seedOneFirst = 7.825903601782307e-06;
    // The sign bit is dropped first: -1 becomes 2147483647, which is the modulus and so falls back
    // to the default seed 122223, while 0x80000001 becomes 1. Neither 0 nor the modulus can serve
    // as a seed, since multiplying either modulo 2147483647 gives 0 forever.
    const struct
    {
        std::int32_t seed;
        double first;
    } cases[] = {
        {0, defaultFirst},
        {2147483647, defaultFirst},
        {-1, defaultFirst},
        {static_cast<std::int32_t>(0x80000001u), seedOneFirst},
        {1, seedOneFirst},
        {122223, defaultFirst},
    };
    for (const auto& c : cases)
    {
        RNDParkMiller generator = parkMillerSeeded(c.seed);
        EXPECT_EQ(generator.next(), c.first) << "seed " << c.seed;
    }
}

TEST(RNDParkMiller, LargestSeedTakesSchragesBranch)
{
    // Schrage's method splits the modulus as 127773 * 16807 + 2836 to stay within 32 bits. This
    // seed has quotient 16807 and remainder 2835, so 16807 * 2835 - 2836 * 16807 = -16807 is
    // negative and the modulus has to be added.
    RNDParkMiller generator = parkMillerSeeded(2147483646);
    // 16807 * (m - 1) mod m is m - 16807.
    EXPECT_EQ(generator.next(), (2147483647.0 - 16807.0 - 1.0) / 2147483646.0);
}

TEST(RNDRegister256, WorkedDrawsFromDefaultAndFromSeedOne)
{
    const RNDParkMiller initializer;
    RNDRegister256 generator(initializer);
    EXPECT_EQ(generator.next(), 0.3357334742322564);
    EXPECT_EQ(generator.next(), 0.006113051436841488);
    EXPECT_EQ(generator.next(), 0.5872649964876473);

    // Reseeding after three draws must refill the words and start again from the first.
    generator.setSeed(1);
    EXPECT_EQ(generator.next(), 0.9106137193739414);
    EXPECT_EQ(generator.next(), 0.8940372203942388);
    EXPECT_EQ(generator.next(), 0.04881934681907296);
}

TEST(RNDRegister256, LeavesItsInitializerUntouched)
{
    RNDParkMiller initializer = parkMillerSeeded(77);
    const RNDRegister256 first(initializer);
    // Filling takes thousands of draws. Had they come from the caller's initializer and not from a
    // copy, its next draw would no longer be the first one after seed 77.
    EXPECT_EQ(initializer.next(), parkMillerSeeded(77).next());
}

TEST(RNDRegister256, EqualInitializersGiveEqualSequences)
{
    RNDRegister256 a(parkMillerSeeded(4242));
    RNDRegister256 b(parkMillerSeeded(4242));
    EXPECT_EQ(draws(a, 1000), draws(b, 1000));
}

TEST(RNDRegister256, ReseedingEqualsBuildingOnASeededInitializer)
{
    // The braces matter: with parentheses this would declare a function taking a function that
    // returns an RNDParkMiller.
    RNDRegister256 reseeded{RNDParkMiller()};
    draws(reseeded, 300); // the index wraps, so the refill must reset it
    reseeded.setSeed(987654321);
    RNDRegister256 built(parkMillerSeeded(987654321));
    EXPECT_EQ(draws(reseeded, 600), draws(built, 600));
}

// Over a constant initializer every filled word is all zeros or all ones, and the
// first 103 draws are word i exclusive-or word i + 103, which is never fixed. So
// they show the fixed words 3, 6, ..., 96 alone: word 3 + 3k keeps bit 31 - k set,
// clears the bits above it and keeps those below.
TEST(RNDRegister256, FillSetsTheLeadingOneOfEveryThirdWord)
{
    // One draw decides one bit, and 256 words of 32 bits make 8192 draws. The two values sit on
    // either side of the threshold: 0.5 sets a bit, 0.4999999 leaves it clear.
    const struct
    {
        const char* name;
        double draw; // every initializer draw
        bool ones;   // the filled words are all ones
    } cases[] = {{"Zeros", 0.4999999, false}, {"OnesFromOneHalf", 0.5, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Words that are not fixed are equal, so their exclusive-or is 0.
        std::vector<double> expected(103, 0.0);
        for (int k = 0; k < 32; ++k)
        {
            // For k = 2, word 9 keeps bit 29. Over zeros that bit alone is set, giving 2^29 / 2^32
            // = 0.125. Over ones, bits 31 and 30 were cleared and differ from the other word,
            // giving 0.5 + 0.25 = 0.75.
            const double fixedDraw = c.ones ? 1.0 - std::ldexp(1.0, -k) : std::ldexp(1.0, -k - 1);
            expected[static_cast<std::size_t>(3 + 3 * k)] = fixedDraw;
        }

        // Shared with the generator's initializer, so the test can see how much was drawn and
        // refill the script for the reseeding below.
        auto script = std::make_shared<std::deque<double>>(8192, c.draw);
        RNDRegister256 generator{ScriptedGenerator(script)};
        EXPECT_TRUE(script->empty()); // the fill takes 8192 draws
        EXPECT_EQ(draws(generator, 103), expected);

        script->assign(8192, c.draw);
        generator.setSeed(5);
        EXPECT_TRUE(script->empty());
        EXPECT_EQ(draws(generator, 103), expected); // the refill starts again at word 0
    }
}

TEST(RNDRegister256, DrawsStayBelowOne)
{
    RNDRegister256 generator{RNDParkMiller()};
    for (const double x : draws(generator, 100000))
    {
        // ASSERT stops at the first bad draw, where EXPECT could report up to 100000 of them.
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
}

// Both generators behave alike on their stacks and their clones.
template <typename Generator>
class GeneratorStateTest : public ::testing::Test
{
protected:
    // Has no general definition, because the generators are constructed differently. A type added
    // to Generators needs its own specialization, or the tests do not link.
    static std::unique_ptr<RNDGenerator> make();
};

template <>
std::unique_ptr<RNDGenerator> GeneratorStateTest<RNDParkMiller>::make()
{
    return std::make_unique<RNDParkMiller>();
}

template <>
std::unique_ptr<RNDGenerator> GeneratorStateTest<RNDRegister256>::make()
{
    // The initializer is a temporary that is gone after this statement, so the generator has to
    // hold a copy of it.
    return std::make_unique<RNDRegister256>(RNDParkMiller());
}

using Generators = ::testing::Types<RNDParkMiller, RNDRegister256>;
TYPED_TEST_SUITE(GeneratorStateTest, Generators);

TYPED_TEST(GeneratorStateTest, PopRestoresThePushedStatesInReverseOrder)
{
    auto generator = this->make();
    generator->pushState();
    const std::vector<double> first = draws(*generator, 300);
    // Pushed 300 draws after the first state. The first pop must therefore return here and repeat
    // second, and the next one must go back to the start and repeat first.
    generator->pushState();
    const std::vector<double> second = draws(*generator, 10);
    generator->popState();
    EXPECT_EQ(draws(*generator, 10), second);
    generator->popState();
    EXPECT_EQ(draws(*generator, 300), first);
}

TYPED_TEST(GeneratorStateTest, CloneCopiesStateAndStack)
{
    auto generator = this->make();
    // Leaves the pushed state at draw 5 and the current one at draw 12, so that the comparisons
    // before and after the pops test two different states.
    draws(*generator, 5);
    generator->pushState();
    draws(*generator, 7);
    std::unique_ptr<RNDGenerator> copy(generator->clone());
    EXPECT_EQ(draws(*copy, 50), draws(*generator, 50));
    copy->popState();
    generator->popState();
    EXPECT_EQ(draws(*copy, 50), draws(*generator, 50));
}

TEST(RNDGenerators, PopOnAnEmptyStackIsReported)
{
    RNDParkMiller parkMiller;
    expectReport([&] { parkMiller.popState(); }, "!mSeedStack.empty()&&\"Non empty stack.\"", "rndparkmiller.cpp");
    RNDRegister256 register256(parkMiller);
    // The stack has held an entry by the time it is popped too far, so this covers a stack that
    // was emptied as well as one that was never used.
    register256.pushState();
    register256.popState();
    expectReport([&] { register256.popState(); }, "!mStateStack.empty()&&\"Non empty stack.\"",
                    "rndregister256.cpp");
}

TEST(RNDGenerators, FailedCloneAllocationIsReported)
{
    const RNDParkMiller parkMiller;
    // Built before any failure is armed, because constructing it allocates a clone of its
    // initializer.
    const RNDRegister256 register256(parkMiller);
    {
        const FailingNextAllocation failing;
        expectReport([&] { delete parkMiller.clone(); }, "parkMiller&&\"Park miller generator created successfully.\"",
                        "rndparkmiller.cpp");
    }
    {
        // Fails the first non-throwing allocation, and the report names register256: the new
        // object is allocated before its own initializer clone.
        const FailingNextAllocation failing;
        expectReport([&] { delete register256.clone(); }, "register256&&\"Register256 created successfully.\"",
                        "rndregister256.cpp");
    }
}
