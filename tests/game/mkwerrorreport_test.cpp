/*
 * Checks the text of the unrecoverable error box and how the process ends after showing it. The
 * first tests compare unrecoverableErrorText directly; the death tests call
 * reportUnrecoverableError in a child process, which must exit with code 1, and search its stderr
 * for the caption and text. What the child does to the fakes is lost to the parent, so the test
 * with the core open has the child print those records as it exits.
 */
#include "game/mkwerrorreport.h"
#include "game/mkwinput.h"
#include "game/mkwsound.h"
#include "tests/game/exitstatus.h"
#include "tests/game/gamefixture.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace
{
using testing::AllOf;
using testing::HasSubstr;

const std::string CAPTION = "Murkwell unrecoverable error";
const std::string APOLOGY =
    "Unfortunately Murkwell has encountered an unrecoverable error. If this problem persists please contact our "
    "support at available from the start menu. In your mail try to specify as closely as possible under which "
    "circumstance(s) this error message shows up. Also please include the error information provided below. "
    "Thanks in advance for helping us to improve this game.";

// Written by failedAssertion() and read afterwards, so a test calls that function in an earlier
// statement than the one that builds the expected text.
int fFailureLine = 0;

// Gives a test the exception of a real failed assertion, with this file's name, the assertion's
// line and the condition's text as its description.
DBGException failedAssertion()
{
    try
    {
        // The assertion has to stay on the very next line; a line put between the two makes the
        // expected number wrong.
        fFailureLine = __LINE__ + 1;
        DBG_ASSERT(1 == 2);
    }
    catch (const DBGException& e)
    {
        return e;
    }
    // Reached only if the assertion does not throw. The "none" fields then fail the text
    // comparison.
    return DBGException("none", "none", "none", 0);
}

TEST(ErrorReport, TextHoldsTheApologyTheProductAndTheFailure)
{
    const DBGException failure = failedAssertion();
    EXPECT_EQ(unrecoverableErrorText(failure), APOLOGY +
                                                   "\n\nProduct: Murkwell 1.0\n"
                                                   "Filename: mkwerrorreport_test.cpp\n"
                                                   "Line: " +
                                                   std::to_string(fFailureLine) + "\nDescription: 1 == 2");
}

TEST(ErrorReport, ShowsTheSentenceOfAnErrorWithoutItsTitle)
{
    const DBGException failure("Error", "Unknoen device type.", "pxtd3d8.cpp", 1234);
    const std::string text = unrecoverableErrorText(failure);
    EXPECT_THAT(text, testing::EndsWith("\nFilename: pxtd3d8.cpp\nLine: 1234\nDescription: Unknoen device type."));
    // The search is case-sensitive. The apology has "error" in lower case only, so a match could
    // come only from the title.
    EXPECT_THAT(text, testing::Not(HasSubstr("Error")));
}

TEST(ErrorReport, AStandardExceptionShowsItsTextWithAnUnknownOrigin)
{
    // A standard exception carries no file or line, so both fields read "unknown" and what()
    // supplies the description.
    const std::out_of_range failure("basic_string::substr: __pos (which is 9) > this->size() (which is 4)");
    EXPECT_EQ(unrecoverableErrorText(failure),
              APOLOGY + "\n\nProduct: Murkwell 1.0\nFilename: unknown\nLine: unknown\n"
                        "Description: basic_string::substr: __pos (which is 9) > this->size() (which is 4)");
}

// Each row: a failure the report is given, and the text it must show.
struct ReportedFailure
{
    const char* name;
    // Plain function pointers, so the failure is created inside the child process when report() is
    // called. The parent builds the same text on its own, because the assertion's line is fixed in
    // the source.
    void (*report)();
    std::string (*text)();
};
void PrintTo(const ReportedFailure& c, std::ostream* out)
{
    *out << c.name;
}

// GoogleTest runs suites whose names end in DeathTest before the others.
class ErrorReportDeathTest : public testing::TestWithParam<ReportedFailure>
{
};

TEST_P(ErrorReportDeathTest, WithoutTheCoreTheBoxStillShowsAndTheProcessEndsWithOne)
{
    EXPECT_EXIT(
        {
            endWithExitStatus();
            GetParam().report();
        },
        testing::ExitedWithCode(1), HasSubstr(CAPTION + "\n" + GetParam().text() + "\n"));
}

// The what() text of std::bad_alloc depends on the standard library, so the expected text is
// computed and not spelled out.
INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorReportDeathTest,
    testing::Values(ReportedFailure{"Assertion", [] { reportUnrecoverableError(failedAssertion()); },
                                    [] { return unrecoverableErrorText(failedAssertion()); }},
                    ReportedFailure{"OutOfMemory", [] { reportUnrecoverableError(std::bad_alloc()); },
                                    [] { return unrecoverableErrorText(std::bad_alloc()); }}),
    [](const testing::TestParamInfo<ReportedFailure>& info) { return info.param.name; });

class ErrorReportOnCoreDeathTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        openInput();
        openSound();
    }
    void TearDown() override
    {
        closeSound();
        closeInput();
        GameFixture::TearDown();
    }

    // A core update reads the mouse, so the number of reads tells how many updates ran.
    static int mouseReads() { return countStartingWith(fake::input().script.calls, "Mouse.GetDeviceState"); }

    // Static because printRecords is a plain function pointer: its lambda captures nothing and can
    // reach only static data.
    static inline int fReadsBefore = 0;
    static inline HWND fHandle = nullptr;
};

TEST_F(ErrorReportOnCoreDeathTest, StopsTheMusicMinimisesTheWindowUpdatesTheCoreAndShowsATopmostBox)
{
    // Taken before the child starts, so the child prints just the reads made by the report.
    fReadsBefore = mouseReads();
    fHandle = windowHandle();
    static void (*const printRecords)() = [] {
        const auto& boxes = fake::windowSystem().boxes;
        // The type 0x40010 expected below is the topmost flag 0x40000 plus the error icon 0x10. A
        // dash is printed when no box was shown, which also keeps boxes[0] from being read on an
        // empty list.
        std::fprintf(stderr, "boxes %zu type %s\n", boxes.size(), boxes.empty() ? "-" : fake::hex(boxes[0].type).c_str());
        std::fprintf(stderr, "stops %d\n", countStartingWith(fake::music().script.calls, "Stop(gametrack.mid)"));
        std::fprintf(stderr, "minimised %d\n", fake::windowOf(fHandle)->iconic ? 1 : 0);
        std::fprintf(stderr, "mouse reads %d\n", mouseReads() - fReadsBefore);
    };
    const DBGException failure = failedAssertion();
    EXPECT_EXIT(
        {
            endWithExitStatus(printRecords);
            reportUnrecoverableError(failure);
        },
        testing::ExitedWithCode(1),
        AllOf(HasSubstr("Description: 1 == 2\n"), HasSubstr("boxes 1 type 0x40010\n"), HasSubstr("stops 1\n"),
              HasSubstr("minimised 1\n"), HasSubstr("mouse reads 1\n")));
}

TEST_F(ErrorReportOnCoreDeathTest, AFailureOfTheReportsOwnUpdateStillShowsTheFirstFailure)
{
    // Two failures are scripted: the first for the update called in the test, the second for the
    // update that the report runs itself.
    fake::input().script.results["Mouse.GetDeviceState"] = {DIERR_INVALIDPARAM, DIERR_INVALIDPARAM};
    EXPECT_EXIT(
        {
            endWithExitStatus();
            try
            {
                updateCore();
            }
            catch (const DBGException& e)
            {
                reportUnrecoverableError(e);
            }
        },
        testing::ExitedWithCode(1), AllOf(HasSubstr(CAPTION + "\n" + APOLOGY), HasSubstr("Filename: nptimp.cpp\n")));
}
} // namespace
