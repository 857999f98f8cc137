/*
 * Opens, updates and closes the whole core on fake window, graphics, input, music and kernel
 * layers. openCore makes the window, then graphics, input and, last, sound, with the random tool
 * made before sound; closeCore starts with sound and works back. Tests prove the order by making
 * one step fail and looking at which services and live fake objects remain. A failed step undoes
 * nothing, so a test closes what was opened by hand or runs in a child process.
 */
#include "core/guialwindow.h"
#include "core/kor.h"
#include "foundation/rndfactory.h"
#include "graphics/pxtboot.h"
#include "input/nptboot.h"
#include "platform/fake/faked3d8.h"
#include "platform/fake/fakeinput.h"
#include "platform/fake/fakekernel.h"
#include "platform/fake/fakemusic.h"
#include "platform/fake/fakewindow.h"
#include "sound/audboot.h"
#include "tests/core/recordinghandler.h"
#include "tests/foundation/failingallocation.h"
#include "tests/graphics/failure.h"

#include <gmock/gmock.h>

#include <functional>
#include <unistd.h>

namespace
{
using testing::ElementsAre;

class Core : public ::testing::Test
{
protected:
    void SetUp() override { resetFakes(); }
    void TearDown() override { resetFakes(); }

    // The fakes are shared by the whole process. Resetting them before and after each test keeps
    // scripted failures and live counts from reaching the next one.
    static void resetFakes()
    {
        fake::resetWindowSystem();
        fake::resetInput();
        fake::resetMusic();
        fake::resetD3D8();
        fake::resetKernel();
    }

    // Windows are left out on purpose, since closing the core leaves the native window in place. A
    // COM count of 0 means that each initialisation was matched by an uninitialisation.
    static bool nothingLive()
    {
        return fake::d3d8().live.d3d == 0 && fake::input().liveInputs == 0 && fake::music().liveLoaders == 0 &&
               fake::music().livePerformances == 0 && fake::music().comInitializations == 0;
    }

    static bool allNull()
    {
        return !coreWindow() && !graphicsLibrary() && !inputLibrary() && !randomTool() && !soundLibrary();
    }
};

// Runs the scenario in a process of its own, for failures that leave the core half open.
// The child ends with _exit: what the failure left behind is not a leak of the test.
void inOwnProcess(const std::function<bool()>& scenario)
{
    // The verdict travels as the exit code, 0 for true, because an EXPECT that fails in the child
    // would not reach the parent's report. That is why the scenarios return one combined
    // condition.
    EXPECT_EXIT(_exit(scenario() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(Core, OpensAShownWindowAndEveryService)
{
    // Puts a message in the queue beforehand, so that the empty queue checked below shows that
    // openCore pumps.
    fake::post(nullptr, WM_PAINT, 0, 0);
    openCore("Murkwell 1.0", 0x210);
    ASSERT_NE(coreWindow(), nullptr);
    EXPECT_STREQ(coreWindow()->title(), "Murkwell 1.0");
    EXPECT_EQ(coreWindow()->state(), WINDOW_STATE_NORMAL);
    const KORRectangle r = coreWindow()->rectangle();
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.top(), 0);
    EXPECT_EQ(r.width(), 320);
    EXPECT_EQ(r.height(), 200);
    // The core installs a list as the window's handler, which is what lets addMessageHandler
    // register further handlers later.
    EXPECT_NE(dynamic_cast<KORMessageHandlerList*>(coreWindow()->messageHandler()), nullptr);
    const fake::Window& native = fake::windowSystem().windows.at(0);
    EXPECT_EQ(native.exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(native.style, WS_POPUP | WS_CAPTION);
    EXPECT_TRUE(native.visible);
    EXPECT_TRUE(fake::windowSystem().queue.empty()) << "the window's messages were not pumped";

    EXPECT_NE(graphicsLibrary(), nullptr);
    EXPECT_NE(inputLibrary(), nullptr);
    EXPECT_NE(randomTool(), nullptr);
    EXPECT_NE(soundLibrary(), nullptr);
    EXPECT_EQ(fake::d3d8().live.d3d, 1);
    EXPECT_EQ(fake::input().liveInputs, 1);
    EXPECT_EQ(fake::music().livePerformances, 1);
    EXPECT_EQ(fake::music().comInitializations, 1);

    closeCore();
    EXPECT_TRUE(allNull());
    EXPECT_TRUE(nothingLive());
    // The native window stays, detached.
    EXPECT_EQ(fake::windowSystem().windows.at(0).extraWord, 0);
    EXPECT_FALSE(fake::windowSystem().windows.at(0).destroyed);
}

TEST_F(Core, OpensInItsOrder)
{
    // The graphics library fails: nothing after it is opened.
    fake::d3d8().createReturnsNull = true;
    // The text is the failed condition as written in the source, with its message joined on by &&.
    EXPECT_EQ(failureOf([] { openCore("Murkwell 1.0", 0x210); }).text, "\"D3D object created successfully.\" && mD3D");
    EXPECT_NE(coreWindow(), nullptr);
    EXPECT_EQ(fake::input().liveInputs, 0);
    EXPECT_EQ(fake::music().comInitializations, 0);
    // The window opened before the failure is still registered. Left open, it would stop the next
    // openCore at its !windowIsOpen() check.
    closeWindow();
    resetFakes();

    // The input library fails: the graphics library is open, the sound library is not.
    fake::input().script.results["DirectInput8Create"] = {E_FAIL};
    // 0x80004005 is the value of E_FAIL, scripted above as the result of DirectInput8Create.
    EXPECT_EQ(failureOf([] { openCore("Murkwell 1.0", 0x210); }).text, "fake error 0x80004005");
    EXPECT_EQ(fake::d3d8().live.d3d, 1);
    EXPECT_EQ(fake::music().comInitializations, 0);
    closePXT(graphicsLibrary());
    closeWindow();
    resetFakes();

    // The sound library fails last: all else is open.
    fake::music().script.results["CoInitialize"] = {E_FAIL};
    const Failure sound = failureOf([] { openCore("Murkwell 1.0", 0x210); });
    EXPECT_EQ(sound.text, "COM initialization failed.");
    EXPECT_EQ(sound.fileName, "audimp.cpp");
    EXPECT_EQ(fake::input().liveInputs, 1);
    EXPECT_NE(randomTool(), nullptr);
    // Closes by hand what did open, the newest first.
    closeTool(randomTool());
    closeNPT(inputLibrary());
    closePXT(graphicsLibrary());
    closeWindow();
}

TEST_F(Core, ClosesInTheReverseOrder)
{
    // Sound first: when it fails, input and graphics are still open.
    inOwnProcess([] {
        openCore("Murkwell 1.0", 0x210);
        // Leaves one reference on the performance, so the sound library's check for a count of 0
        // fails while closeCore is still at its first step.
        fake::music().leakedPerformanceReferences = 1;
        const Failure failure = failureOf([] { closeCore(); });
        return failure.text == "\"Performance object reference count 0.\" && (performanceReferenceCount == 0)" &&
               fake::input().liveInputs == 1 && fake::d3d8().live.d3d == 1 && coreWindow() != nullptr;
    });
    // Input after the random tool: when it fails, sound is closed, graphics and the window are not.
    inOwnProcess([] {
        openCore("Murkwell 1.0", 0x210);
        fake::input().leakedInputReferences = 1;
        const Failure failure = failureOf([] { closeCore(); });
        // The file name shows that it was the input library that failed. The rest is the state at
        // that moment: sound and the random tool are gone, while graphics is live and the window
        // is still attached, as its extra word is not 0.
        return failure.fileName == "nptimp.cpp" && !soundLibrary() && !randomTool() &&
               fake::music().livePerformances == 0 && fake::d3d8().live.d3d == 1 && coreWindow() != nullptr &&
               fake::windowSystem().windows.at(0).extraWord != 0;
    });
}

TEST_F(Core, ChecksItsState)
{
    openCore("Murkwell 1.0", 0x210);
    // Counted beforehand, because the check must come before anything is made: the second openCore
    // may add neither a window nor an input object.
    const int windows = static_cast<int>(fake::windowSystem().windows.size());
    const Failure again = failureOf([] { openCore("Again", 0x210); });
    EXPECT_EQ(again.text, "!windowIsOpen()");
    EXPECT_EQ(again.fileName, "kor.cpp");
    EXPECT_EQ(fake::windowSystem().windows.size(), static_cast<std::size_t>(windows)) << "a window was made";
    EXPECT_EQ(fake::input().liveInputs, 1);
    EXPECT_EQ(failureOf([] { openWindow("Again", 0x210); }).text, "!windowIsOpen()");

    // Kept so that it can be put back. closeWindow needs a handler and stops before it touches the
    // window, which is why the window can still be used on the lines after the failure.
    KORMessageHandler* list = coreWindow()->messageHandler();
    coreWindow()->setMessageHandler(nullptr);
    EXPECT_EQ(failureOf([] { closeWindow(); }).text, "messageHandler");
    coreWindow()->setMessageHandler(list);
    closeCore();
    EXPECT_EQ(failureOf([] { closeWindow(); }).text, "windowIsOpen()");
}

TEST_F(Core, ANullWindowHandleStopsTheOpening)
{
    fake::windowSystem().createFails = true;
    const Failure failure = failureOf([] { openCore("Murkwell 1.0", 0x210); });
    EXPECT_EQ(failure.text, "NULL != windowHandle");
    EXPECT_EQ(failure.fileName, "kor.cpp");
    EXPECT_EQ(fake::d3d8().live.d3d, 0);
    // The window object is registered even though its native handle is null, so it must still be
    // closed or it would stay open for the next test.
    closeWindow();
}

TEST_F(Core, FailedAllocationsAreReportedByName)
{
    inOwnProcess([] {
        // The number picks the allocation that fails: 1 hits the handler list and 2 the window, so
        // the list is allocated first. A new allocation ahead of these would shift both numbers.
        FailingNextAllocation failing(1);
        return failureOf([] { openWindow("Murkwell 1.0", 0x210); }).text == "messageHandlers";
    });
    inOwnProcess([] {
        FailingNextAllocation failing(2);
        return failureOf([] { openWindow("Murkwell 1.0", 0x210); }).text == "window" && !coreWindow();
    });
}

TEST_F(Core, UpdatePumpsTheMessagesThenReadsTheInput)
{
    openCore("Murkwell 1.0", 0x210);
    NPTMouse* mouse = inputLibrary()->openMouse(EXCLUSIVE_COOPERATIVE_MODE, PXTVector(0, 0), PXTVector(4, -4));
    RecordingHandler handler(true);
    coreWindow()->addMessageHandler(&handler);
    const HWND handle = static_cast<GUIALWindow*>(coreWindow())->handle();
    fake::post(handle, WM_KEYDOWN, VK_ESCAPE, 1);
    fake::post(handle, WM_CHAR, 27, 1);
    // Motion of 3 and 2 with the first button down, marked by the high bit 0x80. Times the
    // velocity (4, -4) and from (0, 0), this gives 3 * 4 = 12 and 2 * -4 = -8.
    fake::input().mouseStates = {DIMOUSESTATE{3, 2, 0, {0x80, 0, 0, 0}}};
    fake::input().script.calls.clear();
    updateCore();
    EXPECT_THAT(handler.calls, ElementsAre("onKeyDown(8)", "onCharacter(27)"));
    EXPECT_FLOAT_EQ(mouse->position().x(), 12);
    EXPECT_FLOAT_EQ(mouse->position().y(), -8);
    EXPECT_TRUE(mouse->buttonIsDown(LEFT_BUTTON));

    // Without a message, the input is still read once.
    fake::input().script.calls.clear();
    updateCore();
    // 16 is the size of DIMOUSESTATE: three 4-byte axes and four button bytes.
    EXPECT_THAT(fake::input().script.calls, ElementsAre("Mouse.Acquire", "Mouse.Poll", "Mouse.GetDeviceState(16)"));
    // No state is queued for this frame, and the button reads as up: each update replaces the
    // button state instead of adding to it.
    EXPECT_FALSE(mouse->buttonIsDown(LEFT_BUTTON));

    inputLibrary()->closeMouse(mouse);
    // The list does not delete what is still registered (a stack object here).
    closeCore();
    // Still the two calls from the first update. The native window is not destroyed, so closing
    // sends no onDestroy to the handler.
    EXPECT_EQ(handler.calls.size(), 2u);
}
} // namespace
