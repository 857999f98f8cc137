// The real program on a display of its own: it starts, draws, and its menu's exit item ends it
// with exit code 0; a failure ends it through the report with exit code 1, every time.

#include "tests/platform/namedwindow.h"
#include "tests/platform/privatedisplay.h"
#include "tests/platform/soundfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::xdotool;

// A copy of the game's folder, removed afterwards: the program rewrites its high scores there.
class RunFolder
{
public:
    RunFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "murkwell-run-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        mPath = pattern;
        fs::copy(MURKWELL_RUN_DIR, mPath, fs::copy_options::recursive);
    }
    ~RunFolder()
    {
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }
    const fs::path& path() const { return mPath; }

private:
    fs::path mPath;
};

// What the program's environment changes: a variable set to a value, or unset (null).
using Environment = std::vector<std::pair<const char*, const char*>>;

class Program
{
public:
    explicit Program(const fs::path& folder, const Environment& environment = {},
                     const std::string& outputName = "output.txt")
        : mOutput(folder / outputName)
    {
        mPid = fork();
        if (mPid == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (chdir(folder.c_str()) != 0 || !freopen(mOutput.c_str(), "w", stderr) ||
                !freopen(mOutput.c_str(), "a", stdout))
                _exit(126);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The software rasteriser on one thread, so that the tests beside it keep their cores.
            setenv("LP_NUM_THREADS", "1", 1);
            // In the sanitizer build the GL driver, unloaded with the display connection, leaves
            // allocations that count as leaks; the game's own are checked on the fakes.
            const char* sanitizer = std::getenv("ASAN_OPTIONS");
            const std::string options = std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
            setenv("ASAN_OPTIONS", options.c_str(), 1);
            for (const auto& [name, value] : environment)
                value ? setenv(name, value, 1) : unsetenv(name);
            execl(MURKWELL_PROGRAM, MURKWELL_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Program()
    {
        if (mPid > 0 && !mEnded)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }

    bool running()
    {
        int status = 0;
        if (!mEnded && waitpid(mPid, &status, WNOHANG) == mPid)
        {
            mEnded = true;
            mStatus = status;
        }
        return !mEnded;
    }

    // The exit status, or -1 when the program still runs after the timeout.
    int waitForExit(std::chrono::seconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        if (running())
            return -1;
        return WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : 128 + WTERMSIG(mStatus);
    }

    std::string output() const
    {
        std::ifstream file(mOutput);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    fs::path mOutput;
    pid_t mPid = -1;
    bool mEnded = false;
    int mStatus = 0;
};

// The number of distinct colours of a shot of the whole screen.
int screenColours(const fs::path& shot)
{
    const std::string take = "import -window root '" + shot.string() + "' >/dev/null 2>&1";
    if (std::system(take.c_str()) != 0)
        return -1;
    const std::string count = "identify -format %k '" + shot.string() + "' 2>/dev/null";
    FILE* pipe = popen(count.c_str(), "r");
    if (!pipe)
        return -1;
    int colours = -1;
    if (std::fscanf(pipe, "%d", &colours) != 1)
        colours = -1;
    pclose(pipe);
    return colours;
}

TEST(Murkwell, StartsDrawsAndEndsThroughTheMenusExitItem)
{
    testsupport::PrivateDisplay display;
    RunFolder folder;
    Program program(folder.path());

    for (int i = 0; i < 40 && program.running() && !xdotool("search --name '^Murkwell 1.0$'"); ++i)
        std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(program.running()) << program.output();
    EXPECT_GT(screenColours(folder.path() / "shot.png"), 16) << "the screen is blank";

    // Escape opens the menu on GRAPHICS; SOUND, INPUT and EXIT follow.
    for (const char* key : {"Escape", "Down", "Down", "Down", "Return"})
    {
        ASSERT_TRUE(xdotool(std::string("key ") + key));
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_EQ(program.waitForExit(20s), 0) << program.output();
    EXPECT_EQ(program.output().find("unrecoverable error"), std::string::npos) << program.output();
}

const char* const CAPTION = "Murkwell unrecoverable error";

TEST(Murkwell, AMissingTextureShowsTheReportInsideTheDisplayAndReturnEndsItWithOne)
{
    testsupport::PrivateDisplay display;
    RunFolder folder;
    fs::remove(folder.path() / "stars.pxt");
    // Under CI the box is left out; here it must show.
    Program program(folder.path(), {{"CI", nullptr}});

    testsupport::NamedWindows windows;
    const auto box = windows.waitFor(CAPTION, 20, [](const testsupport::NamedWindow& w) { return w.focused; });
    ASSERT_TRUE(box) << program.output();
    EXPECT_TRUE(box->focused) << "the box has not the keyboard focus";
    EXPECT_TRUE(box->x >= 0 && box->y >= 0 && box->x + box->width <= 1024 && box->y + box->height <= 768)
        << "the box lies at " << box->x << ", " << box->y << ", " << box->width << " x " << box->height;
    ASSERT_TRUE(xdotool("key Return"));
    const int status = program.waitForExit(20s);
    if (status == -1)
        windows.killClientOf(box->id);
    EXPECT_EQ(status, 1) << program.output();
    EXPECT_NE(program.output().find("\nFilename: pxttypes.cpp\n"), std::string::npos) << program.output();
}

// The end of the process after the report once waited for ever on the GL driver now and then, with
// more than one rasteriser thread.
TEST(Murkwell, TheReportEndsTheProcessWithOneEveryTime)
{
    testsupport::PrivateDisplay display;
    RunFolder folder;
    fs::remove(folder.path() / "particles.pxt");
    constexpr int RUNS = 30, AT_ONCE = 5;
    for (int first = 0; first < RUNS; first += AT_ONCE)
    {
        std::vector<std::unique_ptr<Program>> programs;
        for (int run = first; run < first + AT_ONCE; ++run)
            programs.push_back(std::make_unique<Program>(folder.path(), Environment{{"CI", "1"}, {"LP_NUM_THREADS", "2"}},
                                                         "output" + std::to_string(run) + ".txt"));
        for (std::size_t i = 0; i < programs.size(); ++i)
            ASSERT_EQ(programs[i]->waitForExit(20s), 1) << "run " << first + i << ":\n" << programs[i]->output();
    }
}

struct TrackCase
{
    const char* name;
    std::string bytes;
    bool refused; // the load ends the game with the report
};
void PrintTo(const TrackCase& c, std::ostream* out)
{
    *out << c.name;
}

class MurkwellTrack : public testing::TestWithParam<TrackCase>
{
};

// A music file the player could not play once froze the game when the menu's sound played, and a
// heavy one held up its frames and its exit.
TEST_P(MurkwellTrack, EndsAtStartWithTheReportOrPlaysOn)
{
    testsupport::PrivateDisplay display;
    RunFolder folder;
    std::ofstream(folder.path() / "gametrack.mid", std::ios::binary) << GetParam().bytes;
    Program program(folder.path(), {{"CI", "1"}});
    if (GetParam().refused)
    {
        EXPECT_EQ(program.waitForExit(20s), 1) << program.output();
        EXPECT_NE(program.output().find("Could not load \"gametrack.mid\""), std::string::npos) << program.output();
        return;
    }
    for (int i = 0; i < 40 && program.running() && !xdotool("search --name '^Murkwell 1.0$'"); ++i)
        std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(2s);
    // The menu's sound plays beside the track; its exit item still ends the game, at once.
    for (const char* key : {"Escape", "Down", "Up", "Down", "Down", "Down"})
    {
        ASSERT_TRUE(xdotool(std::string("key ") + key));
        std::this_thread::sleep_for(300ms);
    }
    const auto exitChosen = std::chrono::steady_clock::now();
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_EQ(program.waitForExit(20s), 0) << program.output().substr(0, 2000);
    const auto exitTook = std::chrono::steady_clock::now() - exitChosen;
    EXPECT_LT(exitTook, 3s) << "the game ended "
                            << std::chrono::duration_cast<std::chrono::milliseconds>(exitTook).count()
                            << " ms after its exit item was chosen";
    const std::string told = program.output();
    EXPECT_LE(std::count(told.begin(), told.end(), '\n'), 20) << told.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MurkwellTrack,
    testing::Values(TrackCase{"NoTicksAtAll", testsupport::songOfNoTicks(), true},
                    TrackCase{"RunningStatusAfterAMetaEvent", testsupport::runningStatusAfterAMetaEvent(), true},
                    TrackCase{"RunningStatusAfterASysex", testsupport::runningStatusAfterASysex(), true},
                    TrackCase{"OneTickLong", testsupport::songOfOneTick(), false},
                    // As many notes at one instant as a song may have, again every 5 ms.
                    TrackCase{"AHeavyChordThatLoops",
                              testsupport::midiFile(testsupport::chordEvents(500) + std::string{'\x01', '\xFF', '\x2F', '\x00'}),
                              false},
                    TrackCase{"AChordTooLargeForOneInstant",
                              testsupport::midiFile(testsupport::chordEvents(1001) + std::string{'\x60', '\xFF', '\x2F', '\x00'}),
                              true}),
    [](const testing::TestParamInfo<TrackCase>& info) { return std::string(info.param.name); });

// A named pipe in a data file's place once held the game in its open for ever, before any window.
TEST(Murkwell, ANamedPipeInPlaceOfASoundEndsItAtStartWithTheReport)
{
    testsupport::PrivateDisplay display;
    RunFolder folder;
    const fs::path sound = folder.path() / "firegun.wav";
    fs::remove(sound);
    ASSERT_EQ(mkfifo(sound.c_str(), 0600), 0);
    Program program(folder.path(), {{"CI", "1"}});
    EXPECT_EQ(program.waitForExit(20s), 1) << program.output();
    EXPECT_NE(program.output().find("\nDescription: Could not load \"firegun.wav\": not a regular file\n"), std::string::npos)
        << program.output();
}

TEST(Murkwell, WithoutADisplayItSaysSoAndEndsWithOne)
{
    RunFolder folder;
    Program program(folder.path(), {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}});
    EXPECT_EQ(program.waitForExit(20s), 1) << program.output();
    EXPECT_NE(program.output().find(std::string(CAPTION) + "\n"), std::string::npos) << program.output();
    EXPECT_NE(program.output().find("\nDescription: No display could be opened.\n"), std::string::npos)
        << program.output();
}
} // namespace
