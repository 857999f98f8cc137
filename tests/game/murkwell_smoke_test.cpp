// The real program on a display of its own: it starts, draws, and its menu's exit item ends it
// with exit code 0.

#include "tests/platform/privatedisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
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

class Program
{
public:
    explicit Program(const fs::path& folder) : mOutput(folder / "output.txt")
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
    EXPECT_EQ(program.output().find("unrecoverable error"), std::string::npos)
        << "the error report ends with 0 too:\n" << program.output();
}
} // namespace
