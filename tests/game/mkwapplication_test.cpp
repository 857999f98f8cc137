// The whole program on the platform fakes, in a copy of the game's folder.

#include "core/kor.h"
#include "game/mkwapplication.h"
#include "machines/eca.h"
#include "platform/win32.h"
#include "tests/game/exitstatus.h"
#include "tests/game/gamefixture.h"
#include "tests/platform/throwingallocation.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;

// Makes a copy of the game's folder the current folder, as the rows below remove data files by
// their bare names. The current folder belongs to the whole process, so the destructor puts it
// back.
class Application : public ::testing::Test
{
protected:
    Application() : mPrevious(fs::current_path())
    {
        // mkdtemp writes the characters it picks over the six X's, so it needs a writable buffer,
        // and pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "murkwell-app-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        mFolder = pattern;
        fs::copy(MURKWELL_RUN_DIR, mFolder, fs::copy_options::recursive);
        fs::current_path(mFolder);
    }
    ~Application() override
    {
        // The folder is left before it is removed. The overload with an error code keeps
        // remove_all from throwing, which in a destructor would end the test program.
        fs::current_path(mPrevious);
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    void SetUp() override
    {
        resetFakes();
        // The pause check's waiter reads the clock until its deadline.
        fake::kernel().counterStep = 10;
    }
    void TearDown() override { resetFakes(); }

    static int runWinMain()
    {
        static char commandLine[] = "";
        return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    }

    fs::path mPrevious;
    fs::path mFolder;
};

TEST_F(Application, TheMenusExitItemEndsTheRunAndTheClosesLeaveNothingOpen)
{
    openApplication();
    const HWND window = static_cast<GUIALWindow*>(coreWindow())->handle();
    // The keys are posted before the main loop starts, so ten messages already wait when it first
    // pumps: Escape opens the menu, three times Down moves to its exit item and Return chooses it.
    // That is why a single present is expected below.
    for (const WPARAM key : {VK_ESCAPE, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN})
    {
        fake::post(window, WM_KEYDOWN, key, 1);
        fake::post(window, WM_KEYUP, key, 1);
    }
    runApplication();
    EXPECT_EQ(fake::d3d8().device.presents, 1) << "the first frame ended the run";
    EXPECT_TRUE(runningMachines().empty());
    closeApplication();

    EXPECT_TRUE(fake::windowSystem().boxes.empty());
    EXPECT_EQ(coreWindow(), nullptr);
    EXPECT_EQ(graphicsLibrary(), nullptr);
    EXPECT_TRUE(createdMachineTypes().empty());
    EXPECT_TRUE(createdStates().empty());
    EXPECT_TRUE(createdMessageActions().empty());
    EXPECT_TRUE(createdNegations().empty());
    EXPECT_TRUE(createdEvents().empty());
    const fake::D3D8Live& live = fake::d3d8().live;
    EXPECT_EQ(live.d3d + live.devices + live.textures + live.vertexBuffers + live.indexBuffers, 0);
    EXPECT_EQ(fake::input().liveDevices + fake::input().liveInputs, 0);
    EXPECT_EQ(fake::music().liveSegments + fake::music().comInitializations, 0);
}

// Each row: what breaks while the program starts, and how the report names it.
struct OpeningFailure
{
    const char* name;
    void (*breakIt)();
    const char* fileName;
    const char* description; // the end of the report; empty: not checked
};
void PrintTo(const OpeningFailure& c, std::ostream* out)
{
    *out << c.name;
}

class ApplicationDeathTest : public Application, public testing::WithParamInterface<OpeningFailure>
{
};

TEST_P(ApplicationDeathTest, AFailureWhileOpeningEndsInTheReportWithOne)
{
    // The statement runs in a child process, so a broken fake does not reach later tests. The
    // matcher reads the child's stderr. With a description such as std::bad_alloc the pattern ends
    // in a line break and so checks the text up to the end of its line; without one it looks for
    // the label alone.
    EXPECT_EXIT(
        {
            endWithExitStatus();
            GetParam().breakIt();
            runWinMain();
        },
        testing::ExitedWithCode(1),
        AllOf(HasSubstr("Murkwell unrecoverable error\nUnfortunately Murkwell"),
              HasSubstr(std::string("\nFilename: ") + GetParam().fileName + "\nLine: "),
              HasSubstr(std::string("\nDescription: ") + GetParam().description +
                        (*GetParam().description ? "\n" : ""))));
}

// The allocation guard is static because the lambda returns before runWinMain starts: a local one
// would already be destroyed by then. The row names become parts of test names, which allow no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Failures, ApplicationDeathTest,
    testing::Values(
        OpeningFailure{"NoDirect3D", [] { fake::d3d8().createReturnsNull = true; }, "pxtd3d8context.cpp", ""},
        OpeningFailure{"MissingTexture", [] { fs::remove("gun.pxt"); }, "pxttypes.cpp", ""},
        OpeningFailure{"MissingScores", [] { fs::remove("highscores.txt"); }, "mkwscore.cpp", ""},
        OpeningFailure{"NoDisplay", [] { fake::windowSystem().screenWidth = 0; }, "mkwwinmain.cpp",
                       "No display could be opened."},
        // An exception of the standard library does not tell where it came from.
        OpeningFailure{"OutOfMemoryInAString", [] { static ThrowingNextAllocation next; }, "unknown",
                       "std::bad_alloc"}),
    [](const testing::TestParamInfo<OpeningFailure>& info) { return info.param.name; });
} // namespace
