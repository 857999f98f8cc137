/*
 * Exercises openTool and closeTool: the text reported for each unusable pair of identifiers, the
 * report of a failed allocation, and the numbers an opened tool produces. Tools are compared by
 * drawing a long sequence from both, so equal draws stand for equal state. closeTool accepts just
 * those pointers that are open at that moment, so a test that opens a tool successfully also
 * closes it there.
 */
#include "foundation/dbgexception.h"
#include "foundation/rndfactory.h"
#include "foundation/rndparkmiller.h"
#include "foundation/rndregister256.h"
#include "foundation/rndtoolimp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"

namespace
{
// makeSeed(0) is the scramble constant alone.
constexpr double SEED_OF_NO_SOURCE = 1517064530.0; // 0x5A6C9152

// Advances the tool, so two calls on the same tool continue its sequence. 300 draws are enough for
// the register generator's index to wrap.
std::vector<double> draws(RNDTool& tool)
{
    std::vector<double> values;
    for (int i = 0; i < 300; ++i)
        values.push_back(tool.uniformReal(0.0, 1.0));
    // These depend on the gaussian method as well as on the generator, so they also compare the
    // method the tools were built with.
    for (int i = 0; i < 20; ++i)
        values.push_back(tool.gaussian(0.0, 1.0));
    return values;
}

struct FactoryError
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::int32_t generatorID;
    std::int32_t initializerID;
    const char* text;
};

// Found by argument-dependent lookup, so it has to stay in the namespace of FactoryError. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const FactoryError& c, std::ostream* os)
{
    *os << c.name;
}

class FactoryErrorTest : public ::testing::TestWithParam<FactoryError>
{
};
} // namespace

TEST_P(FactoryErrorTest, IsReportedWithItsText)
{
    const FactoryError& c = GetParam();
    // closeTool runs only if openTool returns, which keeps an unexpectedly opened tool from
    // staying open.
    expectReport([&] { closeTool(openTool(c.generatorID, 0, c.initializerID)); }, c.text, "rndfactory.cpp");
}

// Both range limits are exclusive, so FIRST_GENERATOR and LAST_GENERATOR are themselves rejected,
// while NULL_GENERATOR lies inside the range and gets its own text. The initializer's range is
// checked even for Park-Miller, which needs none. Texts that quote a condition match its spelling
// in the source, spaces included.
INSTANTIATE_TEST_SUITE_P(
    OpenTool, FactoryErrorTest,
    ::testing::Values(
        FactoryError{"GeneratorBelowRange", FIRST_GENERATOR, PARK_MILLER_GENERATOR,
                     "(generatorID>FIRST_GENERATOR)&&(generatorID<LAST_GENERATOR)&&\"Valid generatorID\""},
        FactoryError{"GeneratorAboveRange", LAST_GENERATOR, PARK_MILLER_GENERATOR,
                     "(generatorID>FIRST_GENERATOR)&&(generatorID<LAST_GENERATOR)&&\"Valid generatorID\""},
        FactoryError{"NullGenerator", NULL_GENERATOR, PARK_MILLER_GENERATOR,
                     "(generatorID!=NULL_GENERATOR)&&\"Valid generatorID\""},
        // With both identifiers wrong, the generator's checks come first.
        FactoryError{"GeneratorRangeBeforeInitializer", LAST_GENERATOR, LAST_GENERATOR,
                     "(generatorID>FIRST_GENERATOR)&&(generatorID<LAST_GENERATOR)&&\"Valid generatorID\""},
        FactoryError{"NullGeneratorBeforeInitializer", NULL_GENERATOR, FIRST_GENERATOR,
                     "(generatorID!=NULL_GENERATOR)&&\"Valid generatorID\""},
        FactoryError{"UnusedInitializerStillChecked", PARK_MILLER_GENERATOR, FIRST_GENERATOR,
                     "(initializerID>FIRST_GENERATOR)&&(initializerID<LAST_GENERATOR)&&\"Valid initializerID\""},
        FactoryError{"InitializerAboveRange", REGISTER256_GENERATOR, LAST_GENERATOR,
                     "(initializerID>FIRST_GENERATOR)&&(initializerID<LAST_GENERATOR)&&\"Valid initializerID\""},
        FactoryError{"NullInitializer", REGISTER256_GENERATOR, NULL_GENERATOR,
                     "The null random generator can't be used to initialize a register256 random generator."},
        FactoryError{"Register256Initializer", REGISTER256_GENERATOR, REGISTER256_GENERATOR,
                     "Register256 can't be used as initializer for another register256."}),
    [](const ::testing::TestParamInfo<FactoryError>& info) { return std::string(info.param.name); });

TEST(RNDFactory, FailedToolAllocationIsReported)
{
    // The register's own initializer clone comes before the tool.
    const struct
    {
        std::int32_t generatorID;
        // Which non-throwing allocation is to fail, counted from 1.
        int toolAllocation;
    } cases[] = {{PARK_MILLER_GENERATOR, 1}, {REGISTER256_GENERATOR, 2}};
    for (const auto& [generatorID, toolAllocation] : cases)
    {
        try
        {
            // Declared inside the try block, so unwinding disarms it before the catch block runs.
            const FailingNextAllocation failing(toolAllocation);
            closeTool(openTool(generatorID, 0, PARK_MILLER_GENERATOR));
            ADD_FAILURE() << "no exception";
        }
        catch (const DBGException& e)
        {
            // The text names the tool, which shows that the failure hit the tool's allocation and
            // not the initializer's clone.
            EXPECT_STREQ(e.what(), "toolImp&&\"ToolImp created successfully.\"");
        }
    }
}

TEST(RNDFactory, ToolsArePolarAndSeededFromTheSeedTool)
{
    const RNDParkMiller parkMiller;
    const RNDRegister256 register256(parkMiller);
    const struct
    {
        std::int32_t generatorID;
        // A reference, so the generators above must outlive the table.
        const RNDGenerator& generator;
    } cases[] = {{PARK_MILLER_GENERATOR, parkMiller}, {REGISTER256_GENERATOR, register256}};
    for (const auto& c : cases)
    {
        RNDTool* tool = openTool(c.generatorID, 0, PARK_MILLER_GENERATOR);
        RNDToolImp expected(c.generator, POLAR_METHOD);
        expected.setSeed(SEED_OF_NO_SOURCE);
        EXPECT_EQ(draws(*tool), draws(expected)) << "generator " << c.generatorID;
        closeTool(tool);
    }
}

TEST(RNDFactory, EqualSeedsGiveEqualToolsAndPushPopRepeats)
{
    RNDTool* a = openTool(REGISTER256_GENERATOR, 0x2FF, PARK_MILLER_GENERATOR);
    RNDTool* b = openTool(REGISTER256_GENERATOR, 0x2FF, PARK_MILLER_GENERATOR);
    // Both tools are reseeded after opening, so their equality does not depend on how openTool
    // seeded them.
    a->setSeed(31337.0);
    b->setSeed(31337.0);
    EXPECT_EQ(draws(*a), draws(*b));
    // The pushed state lies 320 draws into the sequence, so repeating the draws after popState()
    // shows a return to that point and not to the seed.
    a->pushState();
    const std::vector<double> once = draws(*a);
    a->popState();
    EXPECT_EQ(draws(*a), once);
    closeTool(b);
    closeTool(a);
}

TEST(RNDFactory, CloseChecksThePointerAndMembership)
{
    const auto expectClose = [](RNDTool* tool, const char* text) {
        try
        {
            closeTool(tool);
            ADD_FAILURE() << "no exception";
        }
        catch (const DBGException& e)
        {
            EXPECT_STREQ(e.what(), text);
            EXPECT_STREQ(e.fileName(), "rndfactory.cpp");
        }
    };
    const char* notOpen = "openTools.find(tool)!=openTools.end()&&\"Tool is among open tools.\"";

    expectClose(nullptr, "tool&&\"Valid random tool pointer.\"");
    // A working tool that openTool never handed out. closeTool must refuse it before deleting
    // anything, as this one lives on the stack.
    RNDToolImp foreign(RNDParkMiller(), POLAR_METHOD);
    expectClose(&foreign, notOpen);
    RNDTool* tool = openTool(PARK_MILLER_GENERATOR, 0, PARK_MILLER_GENERATOR);
    // A clone of an open tool is not itself open. It still belongs to the unique_ptr, so a
    // closeTool that deleted it would lead to a double delete.
    std::unique_ptr<RNDTool> copy(tool->clone());
    expectClose(copy.get(), notOpen);
    closeTool(tool);
    expectClose(tool, notOpen); // only compared, never used
}
