// The message box of the real back end on a display of its own, as the error report shows it: it
// lies inside the display with the keyboard focus, over a window that had the focus too, and the
// keys a box answers close it. A process that has no thread or no memory left still shows it.

#include "platform/win32.h"
#include "tests/platform/displayfixture.h"
#include "tests/platform/namedwindow.h"
#include "tests/platform/throwingallocation.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using testsupport::NamedWindow;
using testsupport::NamedWindows;

const char* const CAPTION = "Murkwell unrecoverable error";
// One long paragraph, as the report's apology is, and short lines after it.
const char* const TEXT =
    "Unfortunately Murkwell has encountered an unrecoverable error. If this problem persists please contact our "
    "support at available from the start menu. In your mail try to specify as closely as possible under which "
    "circumstance(s) this error message shows up. Also please include the error information provided below. "
    "Thanks in advance for helping us to improve this game.\n\nProduct: Murkwell 1.0\nFilename: pxttypes.cpp\n"
    "Line: 82\nDescription: \"Image file open successfully.\" && inputFile.is_open()";

struct BoxCase
{
    const char* name;
    bool overAFocusedWindow;
    const char* key;
};
void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBoxDisplay : public testsupport::DisplayTest, public testing::WithParamInterface<BoxCase>
{
protected:
    // The box is left out under CI, where no one could answer it.
    void SetUp() override { unsetenv("CI"); }

    // Shows the text in a box, as the error report does, and presses the key once the box has the
    // focus (or after 20 s): the box as it was then, none when none showed. The box answers on the
    // thread that shows it, as in the game; the key comes from beside it, over a connection made
    // before the box.
    static std::optional<NamedWindow> showAndPress(const char* text, const char* key)
    {
        NamedWindows windows;
        auto seen = std::async(std::launch::async, [&windows, key] {
            const std::optional<NamedWindow> box =
                windows.waitFor(CAPTION, 20, [](const NamedWindow& w) { return w.focused; });
            if (box)
            {
                testsupport::xdotool(std::string("key ") + key);
                // A box the key left open goes with its client.
                if (!windows.waitUntilNone(CAPTION, 5))
                    windows.killClientOf(box->id);
            }
            return box;
        });
        EXPECT_EQ(MessageBoxA(nullptr, text, CAPTION, MB_ICONHAND | MB_TOPMOST), IDOK);
        const std::optional<NamedWindow> box = seen.get();
        EXPECT_TRUE(windows.waitUntilNone(CAPTION, 0)) << key << " left the box open";
        return box;
    }
};

TEST_P(MessageBoxDisplay, LiesInsideTheDisplayWithTheFocusAndTheKeyClosesIt)
{
    if (GetParam().overAFocusedWindow)
    {
        window = openWindow("Murkwell 1.0", 0, 0, 1024, 768);
        ASSERT_NE(window, nullptr);
    }
    const std::optional<NamedWindow> box = showAndPress(TEXT, GetParam().key);
    ASSERT_TRUE(box) << "no box showed";
    EXPECT_TRUE(box->focused) << "the box has not the keyboard focus";
    EXPECT_GE(box->x, 0);
    EXPECT_GE(box->y, 0);
    EXPECT_LE(box->x + box->width, 1024) << "the box is " << box->width << " wide";
    EXPECT_LE(box->y + box->height, 768) << "the box is " << box->height << " high";
}

TEST_F(MessageBoxDisplay, ALineWiderThanTheDisplayStartsAtItsLeftEdge)
{
    const std::string text = "Filename: " + std::string(300, 'x') + ".cpp";
    const std::optional<NamedWindow> box = showAndPress(text.c_str(), "Return");
    ASSERT_TRUE(box) << "no box showed";
    ASSERT_GT(box->width, 1024);
    EXPECT_EQ(box->x, 0);
    EXPECT_GE(box->y, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxDisplay,
                         testing::Values(BoxCase{"ReturnAlone", false, "Return"},
                                         BoxCase{"EscapeAlone", false, "Escape"},
                                         BoxCase{"ReturnOverAFocusedWindow", true, "Return"},
                                         BoxCase{"EscapeOverAFocusedWindow", true, "Escape"}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// What the process that shows the box lacks, and whether the box's text is still fitted to the display.
struct ShortageCase
{
    const char* name;
    void (*lack)();
    bool wrapped;
};
void PrintTo(const ShortageCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr int THREADS_MADE = 125; // the exit status when the limit on threads does not bind

// No thread and no process can be made. The limit binds every user but root: root becomes nobody.
void noThreads()
{
    const rlimit none{0, 0};
    if ((geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) || setrlimit(RLIMIT_NPROC, &none) != 0)
        _exit(126);
    try
    {
        std::thread([] {}).join();
        _exit(THREADS_MADE);
    }
    catch (const std::system_error&)
    {
    }
}

void noMemory()
{
    static ThrowingAllocations none;
}

// True once the child has ended; it is left to be waited for.
bool ended(pid_t child)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

// The exit status of the child (128 and the signal when a signal ended it), or -1 when it still
// runs after the seconds: it is killed then.
int exitStatusWithin(pid_t child, int seconds)
{
    int status = 0;
    for (int i = 0; i < seconds * 20; ++i)
    {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

class MessageBoxShortage : public testsupport::DisplayTest, public testing::WithParamInterface<ShortageCase>
{
protected:
    void SetUp() override { unsetenv("CI"); }
};

// The box is shown in a child process that lacks what the case takes away, as the report may be
// when it tells of that lack; the test presses the box from outside. The call returns, as the
// report needs: an exception out of it would end the process as one out of the report does.
TEST_P(MessageBoxShortage, TheBoxStillShowsAndTheCallReturnsWhenAnswered)
{
    NamedWindows windows;
    const std::unique_ptr<FILE, int (*)(FILE*)> errors(std::tmpfile(), std::fclose);
    ASSERT_NE(errors, nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        dup2(fileno(errors.get()), STDERR_FILENO);
        GetParam().lack();
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        []() noexcept { _exit(MessageBoxA(nullptr, TEXT, CAPTION, MB_ICONHAND | MB_TOPMOST) == IDOK ? 0 : 1); }();
    }
    // Left where the system puts it, the box may not have the focus: it is given it here.
    std::optional<NamedWindow> box;
    for (int second = 0; second < 20 && !box && !ended(child); ++second)
        box = windows.waitFor(CAPTION, 1);
    if (box)
        testsupport::xdotool("windowfocus " + std::to_string(box->id) + " key Return");
    const int status = exitStatusWithin(child, 10);
    if (status == -1 && box)
        windows.killClientOf(box->id);

    if (status == THREADS_MADE)
        GTEST_SKIP() << "a thread could be made beyond the limit";
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(box) << "no box showed";
    if (GetParam().wrapped)
        EXPECT_LE(box->width, 1024);
    else
        EXPECT_GT(box->width, 1024) << "the text's long paragraph is not one line";
    std::string written(4096, '\0');
    std::rewind(errors.get());
    written.resize(std::fread(written.data(), 1, written.size(), errors.get()));
    EXPECT_THAT(written, testing::StartsWith(std::string(CAPTION) + "\n" + TEXT + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Lacking, MessageBoxShortage,
                         testing::Values(ShortageCase{"NoThreads", noThreads, true},
                                         ShortageCase{"NoMemory", noMemory, false}),
                         [](const testing::TestParamInfo<ShortageCase>& info) { return info.param.name; });
} // namespace
