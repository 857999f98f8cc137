/*
 * Tests the console's two views by the key events they get and the draw calls they cause: F2
 * toggles a graph for each open timer, F1 the newest trace lines. Each view is a machine. One
 * update delivers the key and the view's process runs in the next, so tests toggle first and then
 * call drawFrame, which returns the draws of that frame. Timers, trace lines and the graphics
 * library outlive a single frame, so the tests also check what the views take from them and give
 * back.
 */
#include "game/mkwconsole.h"

#include "core/kor.h"
#include "core/korkeys.h"
#include "game/mkwevent.h"
#include "game/mkwtimer.h"
#include "game/mkwtrace.h"
#include "graphics/pxt.h"
#include "machines/eca.h"
#include "platform/fake/fakekernel.h"
#include "platform/fake/fakewindow.h"
#include "platform/win32.h"
#include "tests/foundation/failingallocation.h"
#include "tests/game/overlayfixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace
{
constexpr int LINE_STRIP = 3; // D3DPT_LINESTRIP
constexpr int TRIANGLE_LIST = 4; // D3DPT_TRIANGLELIST, the labels
// Function keys have consecutive virtual key codes.
constexpr WPARAM VK_F2 = VK_F1 + 1;

class Console : public OverlayFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, because the console uses its window
        // and graphics library.
        OverlayFixture::SetUp();
        openConsole();
    }

    void TearDown() override
    {
        // The machines have to end before closeConsole() destroys the types they run on.
        quitMachines();
        closeConsole();
        for (MKWTimer* timer : timers)
            closeTimer(timer);
        OverlayFixture::TearDown();
    }

    // A timer whose every history entry reads the given seconds.
    MKWTimer* timerOf(const std::string& name, double seconds)
    {
        MKWTimer* timer = openTimer(name);
        // Listed at once so that TearDown closes it. A test that closes a timer itself must also
        // take it out of this list.
        timers.push_back(timer);
        // begin() and end() read the counter, which moves on by this step at each reading, so a
        // pair measures one step: 0.005 seconds is 5000 counts.
        fake::kernel().counterStep = static_cast<std::int64_t>(seconds * 1000000.0);
        for (int i = 0; i < MKWTimer::HISTORY_LENGTH * 10; ++i)
        {
            timer->begin();
            timer->end();
        }
        // Stops the counter again, so that later readings leave it where it is.
        fake::kernel().counterStep = 0;
        return timer;
    }

    // A view toggled through the window: its key event is delivered by the next update, which
    // runs the view's process only from the update after.
    static void toggle(WPARAM virtualKey)
    {
        pressKey(virtualKey);
        update();
    }

    // One frame: the console's draw event and the update that delivers it.
    static std::vector<DrawCall> drawFrame()
    {
        const std::size_t from = mark();
        post(DRAW_CONSOLE_EVENT);
        update();
        return drawsSince(from);
    }

    // The positions of the one graph stream of the library (100 coloured vertices).
    static std::vector<std::vector<PXTVector>> graphPositions()
    {
        std::vector<std::vector<PXTVector>> graphs;
        for (PXTStream* stream : graphicsLibrary()->streams())
        {
            // A graph is told by its format and size alone, so another stream of 100 coloured
            // vertices would be counted as one.
            if (stream->vertexFormat() != PXTStream::COLOR_VERTEX_FORMAT || stream->vertexCount() != 100)
                continue;
            std::vector<PXTVector> positions;
            stream->positions(PXTRange(0, 100), positions);
            graphs.push_back(positions);
        }
        return graphs;
    }

    std::vector<MKWTimer*> timers;
};

TEST_F(Console, StartsHiddenAndDrawsNothing)
{
    timerOf("Total timer", 0.001);
    postTraceLine("waiting");
    // One machine for each view; both run even while hidden.
    EXPECT_EQ(runningMachines().size(), 2u);
    const std::size_t from = mark();
    drawFrame();
    EXPECT_TRUE(callsSince(from).empty());
    EXPECT_FALSE(traceLinesAreEmpty()) << "a hidden trace view takes no line";
}

TEST_F(Console, F2ShowsAGraphPerTimerStackedFromTheBottomOfTheRightHalf)
{
    timerOf("Total timer", 0.005);
    timerOf("Draw intro", 0.005);
    timerOf("Tick intro", 0.005);
    toggle(VK_F2);
    const std::size_t from = mark();
    const std::vector<DrawCall> draws = drawFrame();
    const std::vector<std::string> calls = callsSince(from);
    EXPECT_EQ(countStartingWith(calls, "device1.BeginScene"), 1);
    EXPECT_EQ(countStartingWith(calls, "device1.EndScene"), 1);
    EXPECT_EQ(countStartingWith(calls, "device1.Clear"), 0) << "the console draws over the screens";

    ASSERT_EQ(draws.size(), 9u);
    for (std::size_t graph = 0; graph < 3; ++graph)
    {
        SCOPED_TRACE("graph " + std::to_string(graph));
        const DrawCall& frame = draws[3 * graph];
        const DrawCall& line = draws[3 * graph + 1];
        const DrawCall& name = draws[3 * graph + 2];
        // A strip of n segments uses n + 1 vertices: 4 segments close a rectangular frame, and 99
        // join the 100 points of the line.
        EXPECT_EQ(frame.arguments, (std::vector<std::string>{std::to_string(LINE_STRIP), "0", "4"}));
        EXPECT_EQ(line.arguments, (std::vector<std::string>{std::to_string(LINE_STRIP), "0", "99"}));
        EXPECT_EQ(frame.texture, "null");
        EXPECT_EQ(name.primitiveType(), TRIANGLE_LIST);
        EXPECT_EQ(name.texture, "tex1");
        for (const DrawCall* part : {&frame, &line, &name})
        {
            EXPECT_EQ(part->x(), 0.0f);
            // Graphs are stacked 150 units apart, at -600, -450 and -300, with their left edge at
            // the middle of the screen.
            EXPECT_EQ(part->y(), -600.0f + 150.0f * static_cast<float>(graph));
        }
    }

    // The names, in the set's order: each label's two triangles a character.
    std::vector<int> expected;
    // The order is read from openedTimers(), as it need not be the order of opening. "Total timer"
    // has 11 characters and so 22 triangles.
    for (const MKWTimer* timer : openedTimers())
        expected.push_back(static_cast<int>(2 * timer->name().size()));
    EXPECT_EQ((std::vector<int>{draws[2].primitiveCount(), draws[5].primitiveCount(), draws[8].primitiveCount()}),
              expected);
}

TEST_F(Console, GraphsRiseWithTheMeansUpTo20Milliseconds)
{
    struct Case
    {
        double seconds;
        float height;
    };
    // 20 ms fill the height of 150 units: 0.004 / 0.02 * 150 = 30, while 0.5 seconds is held at
    // 150.
    const Case cases[] = {{0.0, 0.0f}, {0.004, 30.0f}, {0.01, 75.0f}, {0.02, 150.0f}, {0.5, 150.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        MKWTimer* timer = timerOf("Timer under test", c.seconds);
        toggle(VK_F2);
        drawFrame();
        const auto graphs = graphPositions();
        ASSERT_EQ(graphs.size(), 1u);
        for (std::size_t i = 0; i < 100; ++i)
        {
            EXPECT_FLOAT_EQ(graphs[0][i].x(), 8.0f * static_cast<float>(i));
            EXPECT_NEAR(graphs[0][i].y(), c.height, 1e-3);
        }
        toggle(VK_F2);
        closeTimer(timer);
        // The only listed timer is already closed, and TearDown must not close it a second time.
        timers.clear();
        drawFrame();
    }
}

TEST_F(Console, GraphsFollowTheOpenTimers)
{
    timerOf("one", 0.0);
    toggle(VK_F2);
    EXPECT_EQ(drawFrame().size(), 3u);
    MKWTimer* added = timerOf("two", 0.0);
    EXPECT_EQ(drawFrame().size(), 6u);
    closeTimer(added);
    timers.pop_back();
    EXPECT_EQ(drawFrame().size(), 3u);
    // The closed timer's stream has left the library too, not just the frame's draws.
    EXPECT_EQ(graphPositions().size(), 1u);
}

TEST_F(Console, F2TwiceInOneFrameDrawsNothing)
{
    timerOf("Total timer", 0.001);
    // Both key downs come before the next update, so the view is switched on and off again without
    // a frame between.
    fake::post(windowHandle(), WM_KEYDOWN, VK_F2, 1);
    send(WM_KEYDOWN, VK_F2);
    const std::size_t from = mark();
    drawFrame();
    EXPECT_TRUE(callsSince(from).empty());
}

TEST_F(Console, F1ShowsTheNewest30TraceLinesFromTheBottomLeft)
{
    // Lines of 1 to 35 characters, so that each label tells its line by its length.
    for (std::size_t length = 1; length <= 35; ++length)
        postTraceLine(std::string(length, 'x'));
    toggle(VK_F1);
    const std::size_t from = mark();
    const std::vector<DrawCall> draws = drawFrame();
    EXPECT_EQ(countStartingWith(callsSince(from), "device1.BeginScene"), 1);
    // The view took all 35 lines, including the five too old to be shown.
    EXPECT_TRUE(traceLinesAreEmpty());
    ASSERT_EQ(draws.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i)
    {
        SCOPED_TRACE(i);
        // The newest line is lowest: its 35 characters give 70 triangles, and the highest line
        // shown, of 6 characters, gives 12.
        EXPECT_EQ(draws[i].primitiveCount(), static_cast<int>(2 * (35 - i)));
        EXPECT_EQ(draws[i].x(), -800.0f);
        EXPECT_EQ(draws[i].y(), -600.0f + 32.0f * static_cast<float>(i));
    }

    // A new line joins at the bottom and the oldest leaves.
    postTraceLine("yy");
    const std::vector<DrawCall> next = drawFrame();
    ASSERT_EQ(next.size(), 30u);
    // The two characters of the new line make 4 triangles. The line of 6 has dropped out, which
    // leaves the one of 7 as the oldest.
    EXPECT_EQ(next.front().primitiveCount(), 4);
    EXPECT_EQ(next.back().primitiveCount(), 2 * 7);
}

TEST_F(Console, EmptyTraceViewOnlyBeginsAndEndsItsFrame)
{
    toggle(VK_F1);
    const std::size_t from = mark();
    EXPECT_TRUE(drawFrame().empty());
    const std::vector<std::string> calls = callsSince(from);
    EXPECT_EQ(countStartingWith(calls, "device1.BeginScene"), 1);
    EXPECT_EQ(countStartingWith(calls, "device1.EndScene"), 1);
}

TEST_F(Console, ViewsAreIndependent)
{
    timerOf("Total timer", 0.001);
    postTraceLine("line");
    toggle(VK_F1);
    // One trace line is one label. The single timer adds the three draws of its graph, and these
    // remain when the trace view is hidden.
    EXPECT_EQ(drawFrame().size(), 1u);
    toggle(VK_F2);
    EXPECT_EQ(drawFrame().size(), 4u);
    toggle(VK_F1);
    EXPECT_EQ(drawFrame().size(), 3u);
}

TEST_F(Console, QuitEndsBothViewsFromEitherState)
{
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        // The first round ended both machines, so the console is opened anew to get running ones
        // before the keys are pressed.
        if (shown)
        {
            quitMachines();
            closeConsole();
            openConsole();
            toggle(VK_F1);
            toggle(VK_F2);
        }
        postTraceLine("line");
        timerOf("timer", 0.0);
        drawFrame();
        post(QUIT_EVENT);
        update();
        EXPECT_TRUE(runningMachines().empty());
    }
}

TEST_F(Console, CloseLeavesNothingBehind)
{
    // The fixture's console is closed first, to count what the library holds without one.
    quitMachines();
    closeConsole();
    PXTLibrary* library = graphicsLibrary();
    const std::size_t transforms = library->transforms().size();
    const std::size_t streams = library->streams().size();
    const std::size_t models = library->models().size();

    openConsole();
    timerOf("timer", 0.0);
    postTraceLine("line");
    toggle(VK_F1);
    toggle(VK_F2);
    drawFrame();
    // Shows that the console did create streams; otherwise the equal counts below would prove
    // nothing.
    EXPECT_GT(library->streams().size(), streams);
    quitMachines();
    closeConsole();
    EXPECT_EQ(library->transforms().size(), transforms);
    EXPECT_EQ(library->streams().size(), streams);
    EXPECT_EQ(library->models().size(), models);
    EXPECT_TRUE(createdStates().empty());
    EXPECT_TRUE(createdMachineTypes().empty());
    // TearDown closes the console once more, and closing one that is not open fails a check.
    openConsole();
}

TEST_F(Console, ChecksItsParts)
{
    struct Case
    {
        const char* name;
        // The steps up to the failed check. Those that make an allocation fail while opening a
        // type close it first, as opening it twice would stop at the isInitialized() check.
        std::function<void()> scenario;
        const char* text;
    };
    const Case cases[] = {
        {"time type twice", [] { openTimeMachine(); }, "!isInitialized()"},
        {"trace type twice", [] { openTraceMachine(); }, "!isInitialized()"},
        {"time type closed twice", [] { closeTimeMachine(); closeTimeMachine(); }, "isInitialized()"},
        {"trace type closed twice", [] { closeTraceMachine(); closeTraceMachine(); }, "isInitialized()"},
        {"time process", [] { closeTimeMachine(); FailingNextAllocation failing(1); openTimeMachine(); },
         "mTimeMachineOnProcess"},
        {"time draw", [] { closeTimeMachine(); FailingNextAllocation failing(2); openTimeMachine(); },
         "mDrawTimeMachine"},
        {"trace process", [] { closeTraceMachine(); FailingNextAllocation failing(1); openTraceMachine(); },
         "mTraceMachineOnProcess"},
        {"trace draw", [] { closeTraceMachine(); FailingNextAllocation failing(2); openTraceMachine(); },
         "mDrawTraceMachine"},
        // The prototype's node, then the clone.
        {"time clone", [] { FailingNextAllocation failing(2); startTimeMachine(); }, "clone"},
        {"trace clone", [] { FailingNextAllocation failing(2); startTraceMachine(); }, "clone"},
        // Shown with one open timer: the next update makes its graph.
        {"graph",
         [] {
             openTimer("timer");
             post(KEY_DOWN_EVENT_BASE + KEY_F2);
             update();
             // The first update only delivers the key. Set here, the failure hits the graph, which
             // the second update allocates.
             FailingNextAllocation failing(1);
             update();
         },
         "timeGraph"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Scenarios leave types closed, allocations failed or a timer open, so each runs apart
        // from the others and from the fixture.
        inOwnProcess([&] {
            const Failure failure = failureOf(c.scenario);
            return failure.text == c.text && failure.fileName == "mkwconsole.cpp";
        });
    }
}

TEST_F(Console, ProcessAndActionCloneIntoTheirClasses)
{
    MKWConsoleProcess process;
    MKWDrawConsoleAction action;
    const std::unique_ptr<ECAClonable> processClone(process.clone());
    const std::unique_ptr<ECAClonable> actionClone(action.clone());
    // A clone() inherited from a base class could return a non-null object without the view's
    // behaviour, so the class itself is checked.
    EXPECT_NE(dynamic_cast<MKWConsoleProcess*>(processClone.get()), nullptr);
    EXPECT_NE(dynamic_cast<MKWDrawConsoleAction*>(actionClone.get()), nullptr);
}
} // namespace
