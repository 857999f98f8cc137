/*
 * Checks that DBG_ASSERT and DBG_ERROR throw a DBGException carrying a text, the source file's
 * name without its directory, and the line of the macro. Expected lines come from __LINE__ plus a
 * fixed offset, so no line may be inserted between such an assignment and its macro.
 */
#include "foundation/dbgexception.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
int assertLine = 0;

int checkedValue(int value)
{
    // Stored before the assertion, as nothing after a throw would run. The string literal in the
    // condition is a non-null pointer and so true: it changes only the reported text.
    assertLine = __LINE__ + 1;
    DBG_ASSERT(value > 0 && "Positive value.");
    return value;
}
} // namespace

TEST(DBGException, FailedAssertionCarriesExpressionFileAndLine)
{
    try
    {
        checkedValue(-1);
        FAIL() << "no exception";
    }
    catch (const DBGException& e)
    {
        EXPECT_STREQ(e.what(), "value > 0 && \"Positive value.\"");
        EXPECT_STREQ(e.fileName(), "dbgexception_test.cpp");
        EXPECT_EQ(e.lineNumber(), assertLine);
    }
}

TEST(DBGException, HoldingConditionHasNoEffect)
{
    EXPECT_EQ(checkedValue(5), 5);
}

TEST(DBGException, ConditionIsEvaluatedOnce)
{
    int evaluations = 0;
    // The side effect counts evaluations: one for the condition that holds, one more for the one
    // that fails.
    DBG_ASSERT(++evaluations > 0);
    EXPECT_EQ(evaluations, 1);
    EXPECT_THROW(DBG_ASSERT(++evaluations < 0), DBGException);
    EXPECT_EQ(evaluations, 2);
}

TEST(DBGException, ErrorCarriesItsSentenceAndIsAStandardException)
{
    const int errorLine = __LINE__ + 3;
    try
    {
        DBG_ERROR("Unknown random generator.");
        FAIL() << "no exception";
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "Unknown random generator.");
        const auto* report = dynamic_cast<const DBGException*>(&e);
        ASSERT_NE(report, nullptr);
        EXPECT_STREQ(report->fileName(), "dbgexception_test.cpp");
        EXPECT_EQ(report->lineNumber(), errorLine);
    }
}

TEST(DBGException, CopyKeepsTheSamePointers)
{
    static const char sentence[] = "COM initialization failed.";
    const DBGException original("Error", sentence, "audimp", 42);
    const DBGException copy(original);
    EXPECT_EQ(copy.what(), original.what());
    // Compares addresses, not characters: the exception keeps the pointer it was given, so the
    // text must outlive it.
    EXPECT_EQ(copy.what(), sentence);
    EXPECT_EQ(copy.fileName(), original.fileName());
    EXPECT_EQ(copy.lineNumber(), 42);
}

TEST(DBGException, AllocationFailureNamesTheVariable)
{
    try
    {
        // Being volatile, the size is not known at compile time. No allocator can supply 2^62
        // bytes, so the non-throwing new yields null.
        volatile std::size_t tooMany = static_cast<std::size_t>(1) << 62;
        char* sampler = new (std::nothrow) char[tooMany];
        DBG_ASSERT(sampler);
        delete[] sampler;
        FAIL() << "allocation succeeded";
    }
    catch (const DBGException& e)
    {
        EXPECT_STREQ(e.what(), "sampler");
    }
}
