/*
 * Tests opening and closing the input library: the DirectInput calls made, the refusal of bad
 * arguments, and the failures DirectInput itself can cause. Each faulty call runs inside
 * failureOf, which hands back the failure's text and source file for comparison. The fake is
 * global state and is reset around every test; its count of live inputs shows whether an object
 * was left behind.
 */
#include "input/nptboot.h"
#include "input/nptimp.h"
#include "platform/fake/fakeinput.h"
#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;

// Opens no library of its own, unlike InputFixture, because opening is the subject here.
class InputBoot : public ::testing::Test
{
protected:
    void SetUp() override { fake::resetInput(); }
    void TearDown() override { fake::resetInput(); }

    // An arbitrary non-null value: it only has to pass the handle check, as the fake needs no real
    // window.
    HWND window = reinterpret_cast<HWND>(0x10);
};

TEST_F(InputBoot, OpenCreatesDirectInputForTheWindowAndCloseReleasesIt)
{
    // The literal 1 pins the value of DIRECT_INPUT_IMPLEMENTATION, whose neighbours 0 and 2 are
    // refused in the argument test.
    NPTLibrary* library = openNPT(1, &window);
    EXPECT_EQ(fake::input().liveInputs, 1);
    EXPECT_TRUE(library->keyboards().empty());
    EXPECT_TRUE(library->mice().empty());
    closeNPT(library);
    EXPECT_EQ(fake::input().liveInputs, 0);
    EXPECT_THAT(fake::input().script.calls, ElementsAre("DirectInput8Create(0x800)", "Input.Release(0)"));
}

TEST_F(InputBoot, ChecksItsArguments)
{
    const HWND none = nullptr;
    // The faulty calls run while the array is being initialised, in the order written. The loop
    // below only compares the collected failures.
    struct Case
    {
        Failure failure;
        const char* text;
        const char* fileName;
    } cases[] = {
        {failureOf([&] { openNPT(0, &window); }), "\"Valid implementation.\" && (implementation == DIRECT_INPUT_IMPLEMENTATION)", "nptboot.cpp"},
        {failureOf([&] { openNPT(2, &window); }), "\"Valid implementation.\" && (implementation == DIRECT_INPUT_IMPLEMENTATION)", "nptboot.cpp"},
        {failureOf([] { openNPT(1, nullptr); }), "\"Valid window handle pointer.\" && windowHandle", "nptboot.cpp"},
        {failureOf([&] { openNPT(1, &none); }), "\"Valid window handle.\" && (mWindowHandle != NULL)", "nptimp.cpp"},
        {failureOf([] { closeNPT(nullptr); }), "\"Valid NPT pointer.\" && npt", "nptboot.cpp"},
        {failureOf([&] {
             // Built directly instead of through openNPT, so it is missing from mOpenNPTs. The
             // close has to refuse it, all the more as it lives on the stack and must not be
             // deleted.
             NPTImp notOpened(&window);
             closeNPT(&notOpened);
         }),
         "\"NPT is open.\" && (mOpenNPTs.find(npt) != mOpenNPTs.end())", "nptboot.cpp"},
        {failureOf([&] {
             // Declared right before the call, so that the allocation it makes fail is the one for
             // the library object.
             FailingNextAllocation failing;
             openNPT(1, &window);
         }),
         "\"NPT implementation created successfully.\" && nptImp", "nptboot.cpp"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.failure.text, c.text);
        EXPECT_EQ(c.failure.fileName, c.fileName) << c.text;
    }
    EXPECT_EQ(fake::input().liveInputs, 0);
}

TEST_F(InputBoot, DirectInputFailuresAreReported)
{
    fake::input().script.results["DirectInput8Create"] = {E_FAIL};
    Failure failure = failureOf([&] { openNPT(1, &window); });
    EXPECT_EQ(failure.text, "fake error 0x80004005");
    EXPECT_EQ(failure.fileName, "nptimp.cpp");

    // The scripted E_FAIL was used up by the first open. This time creation reports success but
    // yields a null pointer, which only a separate check can catch.
    fake::input().createGivesNull = true;
    failure = failureOf([&] { openNPT(1, &window); });
    EXPECT_EQ(failure.text, "\"Valid direct input pointer.\" && mDirectInput");
}

TEST_F(InputBoot, AReferenceLeftToDirectInputFailsTheClose)
{
    NPTLibrary* library = openNPT(1, &window);
    // Makes the last release report a remaining reference, which the close must not pass over.
    fake::input().leakedInputReferences = 1;
    const Failure failure = failureOf([&] { closeNPT(library); });
    EXPECT_EQ(failure.text, "\"No references left to direct input, i.e. object destroyed.\" && (directInputReferenceCount == 0)");
    EXPECT_EQ(failure.fileName, "nptimp.cpp");
}
} // namespace
