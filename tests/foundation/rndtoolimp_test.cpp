/*
 * Tests the tool's arithmetic in two ways. Over scripted draws each result can be worked out by
 * hand, and unused() tells how many draws were taken. Over the real generators the tests look at
 * statistics, seeding, and saved and copied states. The last tests provoke failing checks and
 * compare the reported text and source file, so rewording a check in the tool makes them fail.
 */
#include "foundation/rndparkmiller.h"
#include "foundation/rndregister256.h"
#include "foundation/rndtoolimp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "tests/foundation/failingallocation.h"
#include "tests/foundation/scriptedgenerator.h"
#include "tests/graphics/failure.h"

namespace
{
// 1 - 2^-32, close enough to 1 to show a result that is rounded past the upper bound.
constexpr double LARGEST_DRAW = 1.0 - 1.0 / 4294967296.0;
constexpr std::int32_t INT_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT_HIGH = std::numeric_limits<std::int32_t>::max();

// A tool over scripted draws.
class ScriptedToolTest : public ::testing::Test
{
protected:
    // The tool's generator shares mDraws with the fixture, so draws scripted after the tool is
    // made still reach it.
    RNDToolImp tool(std::int32_t method = POLAR_METHOD) { return RNDToolImp(ScriptedGenerator(mDraws), method); }
    void script(std::initializer_list<double> values) { mDraws->insert(mDraws->end(), values); }
    std::size_t unused() const { return mDraws->size(); }

private:
    std::shared_ptr<std::deque<double>> mDraws = std::make_shared<std::deque<double>>();
};

std::vector<std::int32_t> integerDraws(RNDTool& tool, int count)
{
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(tool.uniformInteger(-1000, 1000000));
    return values;
}
} // namespace

TEST_F(ScriptedToolTest, UniformIntegerScalesTheDrawOverTheRange)
{
    // Expected values follow low + floor(draw * (high - low + 1)): {-10, 10, 0.5} gives -10 +
    // floor(10.5) = 0. The widest range has 2^32 values, one more than an unsigned 32-bit count
    // can hold.
    const struct
    {
        std::int32_t low;
        std::int32_t high;
        double draw;
        std::int32_t expected;
    } cases[] = {
        {5, 5, 0.0, 5},
        {5, 5, LARGEST_DRAW, 5},
        {0, 3, 0.0, 0},
        {0, 3, 0.2499999, 0},
        {0, 3, 0.25, 1},
        {0, 3, 0.7499999, 2},
        {0, 3, 0.75, 3},
        {0, 3, LARGEST_DRAW, 3},
        {-10, 10, 0.5, 0},
        {-10, -1, 0.99, -1},
        // Ranges wider than half the 32-bit integers.
        {INT_LOW, INT_HIGH, 0.0, INT_LOW},
        {INT_LOW, INT_HIGH, 0.5, 0},
        {INT_LOW, INT_HIGH, LARGEST_DRAW, INT_HIGH},
        {-2000000000, 2000000000, 0.75, 1000000000},
        {0, INT_HIGH, LARGEST_DRAW, INT_HIGH},
    };
    RNDToolImp t = tool();
    for (const auto& c : cases)
    {
        script({c.draw});
        EXPECT_EQ(t.uniformInteger(c.low, c.high), c.expected)
            << "[" << c.low << ", " << c.high << "] draw " << c.draw;
    }
}

TEST_F(ScriptedToolTest, UniformRealAndChance)
{
    RNDToolImp t = tool();
    // Two draws go to uniformReal and five to chance. The first gives -2 + 0.25 * 4 = -1; chance
    // is true when its draw is at most p.
    script({0.25, LARGEST_DRAW, 0.5, 0.5, 0.0, 0.0, LARGEST_DRAW});
    EXPECT_EQ(t.uniformReal(-2.0, 2.0), -1.0);
    EXPECT_EQ(t.uniformReal(7.0, 7.0), 7.0);
    EXPECT_TRUE(t.chance(0.5));  // a draw of exactly p
    EXPECT_FALSE(t.chance(0.4999));
    EXPECT_TRUE(t.chance(0.0));  // only a draw of exactly 0
    EXPECT_FALSE(t.chance(-0.1));
    EXPECT_TRUE(t.chance(1.0));
    EXPECT_EQ(unused(), 0u);
}

TEST_F(ScriptedToolTest, PolarMethodDrawsAgainOutsideTheOpenDiscAndAtItsCentre)
{
    RNDToolImp t = tool(POLAR_METHOD);
    // s = 2 (outside), s = 1 (on the circle), s = 0 (centre), then a = 0.5, b = 0: s = 0.25.
    script({LARGEST_DRAW, LARGEST_DRAW, 0.0, 0.5, 0.5, 0.5, 0.75, 0.5, 0.125});
    // A draw u maps to 2u - 1, so 0.75 and 0.5 give a = 0.5 and b = 0. Three rejected pairs and
    // this one take eight of the nine draws; z is about 1.665.
    const double z = 0.5 * std::sqrt((-2.0 * std::log(0.25)) / 0.25);
    const double g = t.gaussian(1.0, 2.0);
    EXPECT_TRUE(std::isfinite(g));
    EXPECT_EQ(g, z * 2.0 + 1.0);
    EXPECT_EQ(unused(), 1u); // the companion deviate is not kept
}

TEST_F(ScriptedToolTest, BoxMullerDrawsAgainWhileTheDeviateIsInfinite)
{
    RNDToolImp t = tool(BOX_MULLER_METHOD);
    // u1 = 0 gives an infinite deviate, whatever u2.
    script({0.0, 0.0, 0.0, 0.25, 0.5, 0.125});
    // Both draws of a rejected pair are spent: two pairs go before u1 = 0.5 and u2 = 0.125, which
    // uses up all six.
    const double z = std::cos(6.28318530717958 * 0.125) * std::sqrt(-2.0 * std::log(0.5));
    EXPECT_EQ(t.gaussian(-3.0, 0.5), z * 0.5 - 3.0);
    EXPECT_EQ(unused(), 0u);
}

TEST(RNDToolImp, GaussianDeviatesHaveTheirMeanAndDeviation)
{
    const RNDRegister256 generator{RNDParkMiller()};
    for (const std::int32_t method : {BOX_MULLER_METHOD, POLAR_METHOD})
    {
        RNDToolImp tool(generator, method);
        const int count = 200000;
        double sum = 0.0;
        double squares = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const double g = tool.gaussian(10.0, 3.0);
            ASSERT_TRUE(std::isfinite(g));
            sum += g;
            squares += g * g;
        }
        const double mean = sum / count;
        const double deviation = std::sqrt(squares / count - mean * mean);
        // The standard error of the mean is 3 / sqrt(200000), about 0.0067, so 0.03 leaves room
        // for more than four of them.
        EXPECT_NEAR(mean, 10.0, 0.03) << "method " << method;
        EXPECT_NEAR(deviation, 3.0, 0.03) << "method " << method;
    }
}

TEST(RNDToolImp, UniformIntegerCoversTheRangeAndNeverItsEnd)
{
    RNDToolImp tool(RNDRegister256(RNDParkMiller()), POLAR_METHOD);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i)
    {
        const std::int32_t v = tool.uniformInteger(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        // Both bounds can come up, so -2 to 3 gives six values at indices 0 to 5, about 10000
        // each. The assertions above keep the index in range.
        ++counts[static_cast<std::size_t>(v + 2)];
    }
    for (const int count : counts)
        EXPECT_NEAR(count, 10000, 500);
}

TEST(RNDToolImp, SeedTakesTheWholePartModulo2To32)
{
    const RNDParkMiller parkMiller;
    RNDToolImp tool(parkMiller, POLAR_METHOD);
    const struct
    {
        double seed;
        double first;
    } cases[] = {
        {1.0, 7.825903601782307e-06},
        {1.99, 7.825903601782307e-06},
        {4294967297.0, 7.825903601782307e-06},   // 2^32 + 1
        {4294967295.0, 0.9565623299745492},      // -1: the default seed
        {2147483649.0, 7.825903601782307e-06},   // 0x80000001
        {0.0, 0.9565623299745492},
        {-1.5, 0.9565623299745492},              // towards zero: -1, not -2
    };
    for (const auto& c : cases)
    {
        tool.setSeed(c.seed);
        // Rows with the same first draw have seeds that act alike: 4294967297 modulo 2^32 is 1,
        // and -1.5 is cut to -1, which wraps to 4294967295.
        EXPECT_EQ(tool.uniformReal(0.0, 1.0), c.first) << "seed " << c.seed;
    }
}

TEST(RNDToolImp, PushDrawPopRepeatsAndCloneCarriesTheStack)
{
    RNDToolImp tool(RNDRegister256(RNDParkMiller()), POLAR_METHOD);
    tool.pushState();
    const std::vector<std::int32_t> first = integerDraws(tool, 500);
    std::unique_ptr<RNDTool> copy(tool.clone());
    // Both stand 500 draws past the push and must go on alike. Each then pops its own stack, so
    // one pop does not use up the other's saved state.
    EXPECT_EQ(integerDraws(*copy, 500), integerDraws(tool, 500));
    tool.popState();
    copy->popState();
    EXPECT_EQ(integerDraws(tool, 500), first);
    EXPECT_EQ(integerDraws(*copy, 500), first);
}

TEST(RNDToolImp, CopyConstructorCopiesGeneratorAndMethod)
{
    RNDToolImp tool(RNDParkMiller(), BOX_MULLER_METHOD);
    // Moves the generator off its start, so that a copy holding a fresh generator would be
    // noticed.
    tool.gaussian(0.0, 1.0);
    RNDToolImp copy(tool);
    EXPECT_EQ(copy.gaussian(0.0, 1.0), tool.gaussian(0.0, 1.0));
}

TEST(RNDToolImp, ItsChecksAreReportedWithTheirTexts)
{
    const char* validMethod =
        "(gausseanMethod>LEAST_GAUSSEAN_METHOD)&&(gausseanMethod<LARGEST_GAUSSEAN_METHOD)&&\"Valid method.\"";
    expectReport([] { const RNDToolImp tool(RNDParkMiller(), LEAST_GAUSSEAN_METHOD); }, validMethod, "rndtoolimp.cpp");
    expectReport([] { const RNDToolImp tool(RNDParkMiller(), LARGEST_GAUSSEAN_METHOD); }, validMethod, "rndtoolimp.cpp");
    expectReport(
        [] {
            const RNDToolImp tool(RNDParkMiller(), POLAR_METHOD);
            // Made after the tool, so that the failing allocation is the one in clone() and not
            // one made while the tool is built.
            const FailingNextAllocation failing;
            delete tool.clone();
        },
        "toolImp!=0&&\"ToolImp created successfully.\"", "rndtoolimp.cpp");
}

TEST(RNDToolImp, PopOnAnEmptyStackIsTheGeneratorsReport)
{
    RNDToolImp tool(RNDRegister256(RNDParkMiller()), POLAR_METHOD);
    // The report names the generator's file, which shows that the tool passes the call on without
    // a check of its own.
    expectReport([&] { tool.popState(); }, "!mStateStack.empty()&&\"Non empty stack.\"", "rndregister256.cpp");
}
