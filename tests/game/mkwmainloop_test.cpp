/*
 * Runs the real main loop against a scripted platform and checks what each frame posts, presents
 * and waits for. The loop returns once no machine is running, so a LoopScript sets its length: its
 * two machines end after a given number of ticks and leave a record of events and times. Tests
 * script devices or messages, build a LoopScript, call runMainLoop() and then compare the record
 * with the calls logged by the fakes. The fixture opens events, input, graphics and sound in that
 * order and closes them in reverse.
 */
#include "foundation/dbgexception.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwmainloop.h"
#include "game/mkwsound.h"
#include "machines/eca.h"
#include "tests/game/eventrecorder.h"
#include "tests/game/gamefixture.h"
#include "tests/game/texturefolder.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace
{
using testing::ElementsAre;
using testing::ElementsAreArray;

// Two machines that end after a number of frames: one records every event it receives, the
// other, which has no transition before its end, records its time in state at every update and
// runs a hook there (inside the frame's update, so what the hook scripts affects the next frame).
class LoopScript
{
public:
    // Builds and starts both machines, so the next runMainLoop() call drives them. They share
    // mTicks: the recorder raises it at each TICK_EVENT and the clock machine compares it with
    // mFrames to end. The actions, conditions and process capture this, and their clones copy that
    // capture, so the object must stay in place and outlive the run.
    LoopScript(int frames, std::function<void(int update)> hook = {}) : mFrames(frames), mHook(std::move(hook))
    {
        mListening = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
        mRecorded = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
        mRecorderType = createMachineType({mListening, mRecorded}, {}, {}, {}, mListening, mRecorded);
        // Checked before the transition's action has counted the current tick, hence the + 1. With
        // mFrames = 3, it holds at the third tick, when mTicks is still 2.
        mLastTick = std::make_unique<Condition>([this] { return mTicks + 1 == mFrames; });
        for (int id = 1; id <= EVENT_COUNT; ++id)
        {
            mRecordActions.push_back(std::make_unique<Action>([this, id] {
                mEvents.push_back(id);
                mTicks += id == TICK_EVENT ? 1 : 0;
            }));
            // The pointer stays valid while mRecordActions grows, since the vector moves the
            // unique_ptrs and not the actions they own.
            ECAAction* record = mRecordActions.back().get();
            // TICK_EVENT gets two transitions from mListening. The one to the end state is added
            // before the unconditional one, which accepts every tick and would otherwise keep the
            // recorder listening. Both record the tick, so the last one is in the record too.
            if (id == TICK_EVENT)
                mRecorderType->addTransition(ECATransition(mListening, eventByID(id), mLastTick.get(), record, mRecorded));
            mRecorderType->addTransition(ECATransition(mListening, eventByID(id), &tautology(), record, mListening));
        }

        // The time is stored before the hook runs, so the hook's update number is the index of
        // that entry in mTimes, starting at 0.
        mProcess = std::make_unique<Process>([this](ECAMachine& machine) {
            mTimes.push_back(machine.timeInState());
            if (mHook)
                mHook(static_cast<int>(mTimes.size()) - 1);
        });
        mRunning = createState(&nullAction(), &nullAction(), mProcess.get(), 0.0);
        mEnded = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
        mClockType = createMachineType({mRunning, mEnded}, {}, {}, {}, mRunning, mEnded);
        mAllTicked = std::make_unique<Condition>([this] { return mTicks >= mFrames; });
        mClockType->addTransition(ECATransition(mRunning, eventByID(TICK_EVENT), mAllTicked.get(), &nullAction(), mEnded));

        startMachine(ECAMachine(mRecorderType));
        startMachine(ECAMachine(mClockType));
    }

    // A destructor is noexcept by default, and an exception from a failed check in here would then
    // end the whole test program. Machine types go before the states they refer to. The actions,
    // conditions and process are members, destroyed after this body, so they outlive the types
    // that use them.
    ~LoopScript() noexcept(false)
    {
        destroyMachineType(mClockType);
        destroyState(mEnded);
        destroyState(mRunning);
        destroyMachineType(mRecorderType);
        destroyState(mRecorded);
        destroyState(mListening);
    }

    // Every received event, TICK_EVENT included.
    const std::vector<int>& events() const { return mEvents; }
    // The events split into frames, each beginning with what arrived before its TICK_EVENT.
    std::vector<std::vector<int>> frames() const
    {
        // Only a second or later TICK_EVENT opens a new frame, so events ahead of the first tick
        // stay in frame 0, while those ahead of a later tick close the frame before it. For
        // example, key, TICK, a, TICK, b gives {key, TICK, a} and {TICK, b}. With no events the
        // result is one empty frame, not an empty list.
        std::vector<std::vector<int>> frames(1);
        for (const int id : mEvents)
        {
            if (id == TICK_EVENT && mSeenTick)
                frames.emplace_back();
            mSeenTick = mSeenTick || id == TICK_EVENT;
            frames.back().push_back(id);
        }
        // Reset so that the next call splits from the start again; the tests call frames() more
        // than once on one script.
        mSeenTick = false;
        return frames;
    }
    // The clock machine's time in state at each update.
    const std::vector<double>& times() const { return mTimes; }

private:
    class Action : public ECAAction
    {
    public:
        explicit Action(std::function<void()> body) : mBody(std::move(body)) {}
        void operator()(ECAMachine&) override { mBody(); }
        ECAClonable* clone() const override { return new Action(mBody); }

    private:
        std::function<void()> mBody;
    };
    class Condition : public ECACondition
    {
    public:
        explicit Condition(std::function<bool()> body) : mBody(std::move(body)) {}
        bool operator()(ECAMachine&) override { return mBody(); }
        ECAClonable* clone() const override { return new Condition(mBody); }

    private:
        std::function<bool()> mBody;
    };
    class Process : public ECAProcess
    {
    public:
        explicit Process(std::function<void(ECAMachine&)> body) : mBody(std::move(body)) {}
        void operator()(ECAMachine& machine) override { mBody(machine); }
        ECAClonable* clone() const override { return new Process(mBody); }

    private:
        std::function<void(ECAMachine&)> mBody;
    };

    int mFrames;
    std::function<void(int)> mHook;
    int mTicks = 0;
    mutable bool mSeenTick = false;
    std::vector<int> mEvents;
    std::vector<double> mTimes;
    std::vector<std::unique_ptr<Action>> mRecordActions;
    std::unique_ptr<Condition> mLastTick;
    std::unique_ptr<Condition> mAllTicked;
    std::unique_ptr<Process> mProcess;
    ECAState* mListening;
    ECAState* mRecorded;
    ECAState* mRunning;
    ECAState* mEnded;
    ECAMachineType* mRecorderType;
    ECAMachineType* mClockType;
};

const std::vector<int> FRAME_EVENTS = {TICK_EVENT,       TRIGGER_EVENT,      DRAW_GAME_EVENT, DRAW_SCORE_EVENT,
                                       DRAW_INTRO_EVENT, DRAW_CONSOLE_EVENT, DRAW_MENU_EVENT};

// The button event goes last because it arrives after the draw events and before the next tick.
std::vector<int> withButtonEvent(int eventID)
{
    std::vector<int> frame = FRAME_EVENTS;
    frame.push_back(eventID);
    return frame;
}

class MainLoop : public GameFixture
{
protected:
    void scriptPlatform() override
    {
        // The waiter's spin reads the clock until the deadline.
        fake::kernel().counterStep = 10;
    }

    void SetUp() override
    {
        GameFixture::SetUp();
        openEvents();
        openInput();
        openGraphics();
        openSound();
    }

    void TearDown() override
    {
        closeSound();
        closeGraphics();
        closeInput();
        closeEvents();
        GameFixture::TearDown();
    }

    // Counts for the current device only: a device created anew starts again at 0.
    static int presents() { return fake::d3d8().device.presents; }
    // The track's stops and starts since the call of that index.
    static std::vector<std::string> playsAndStopsFrom(std::size_t first)
    {
        // The log already holds the play made by openSound(), so callers pass the log's size taken
        // before the part they test. rfind with position 0 matches only at the start of a call.
        std::vector<std::string> found;
        const auto& calls = fake::music().script.calls;
        for (std::size_t i = first; i < calls.size(); ++i)
            if (calls[i].rfind("Stop(", 0) == 0 || calls[i].rfind("PlaySegmentEx(", 0) == 0)
                found.push_back(calls[i]);
        return found;
    }

    // As a member it is constructed before SetUp() and destroyed after TearDown(), so the folder
    // exists whenever the graphics are open.
    TextureFolder mFolder;
};

TEST_F(MainLoop, EveryFramePostsTickTriggerAndTheDrawEventsInOrderAndPresentsOnce)
{
    LoopScript script(3);
    runMainLoop();
    const auto frames = script.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], FRAME_EVENTS);
    EXPECT_EQ(frames[1], FRAME_EVENTS);
    EXPECT_THAT(frames[2], ElementsAre(TICK_EVENT)) << "the recorder ends on the third tick";
    EXPECT_TRUE(runningMachines().empty());
    EXPECT_EQ(presents(), 3) << "the frame that collects the last machine is still presented";
    EXPECT_TRUE(fake::kernel().sleeps.empty()) << "a usable device needs no wait";
}

TEST_F(MainLoop, KeysPumpedInAFrameArriveBeforeItsTick)
{
    fake::post(windowHandle(), WM_KEYDOWN, VK_RETURN, 1);
    fake::post(windowHandle(), WM_KEYUP, VK_RETURN, 1);
    // Two frames, because the last one is recorded only up to its tick; with one, the draw events
    // of frame 0 would be missing.
    LoopScript script(2);
    runMainLoop();
    std::vector<int> first = {KEY_DOWN_EVENT_BASE + KEY_RETURN, KEY_UP_EVENT_BASE + KEY_RETURN};
    first.insert(first.end(), FRAME_EVENTS.begin(), FRAME_EVENTS.end());
    EXPECT_EQ(script.frames().at(0), first);
}

TEST_F(MainLoop, WithNoRunningMachineNoFrameRunsAndTheQueueIsDropped)
{
    postMessage(ECAMessage(eventByID(QUIT_EVENT)));
    runMainLoop();
    EXPECT_EQ(presents(), 0);
    // Created only after the loop has returned, so it would still receive QUIT_EVENT if the loop
    // had left it in the queue.
    EventRecorder recorder;
    EXPECT_TRUE(recorder.deliver().empty());
}

// Each row: mouse button 1 at each frame's read; the button event expected in each frame (0 for
// none). Every row ends with the button up, as the next test expects it.
struct ButtonCase
{
    const char* name;
    std::vector<BYTE> reads;
    std::vector<int> buttonEvents;
};
void PrintTo(const ButtonCase& c, std::ostream* out)
{
    *out << c.name;
}

class MainLoopButtons : public MainLoop, public testing::WithParamInterface<ButtonCase>
{
};

// Buttons 2 and 3 are held down in every scripted read, so an event caused by them would show up
// in each row.
TEST_P(MainLoopButtons, PostsAnEventOnlyWhenButtonOneChanged)
{
    const ButtonCase& c = GetParam();
    for (const BYTE button : c.reads)
        fake::input().mouseStates.push_back(DIMOUSESTATE{0, 0, 0, {button, 0x80, 0x80, 0}});
    // One frame more than there are reads, as the last frame holds just its tick. Three reads give
    // four frames, of which the first three are compared.
    const int frames = static_cast<int>(c.reads.size()) + 1;
    LoopScript script(frames);
    runMainLoop();
    const auto recorded = script.frames();
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < c.buttonEvents.size(); ++i)
        EXPECT_EQ(recorded[i], c.buttonEvents[i] ? withButtonEvent(c.buttonEvents[i]) : FRAME_EVENTS) << "frame " << i;
}

// In PressAndRelease the reads up, down, up, up differ from the one before at frames 1 and 2 only,
// so those two carry events. HeldAtStart shows that a button already down at the first read counts
// as a press. The names become part of the test names, for which GoogleTest accepts no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Edges, MainLoopButtons,
    testing::Values(ButtonCase{"HeldAtStart", {0x80, 0x80, 0}, {MOUSE_BUTTON_DOWN_EVENT, 0, MOUSE_BUTTON_UP_EVENT}},
                    ButtonCase{"PressAndRelease", {0, 0x80, 0, 0}, {0, MOUSE_BUTTON_DOWN_EVENT, MOUSE_BUTTON_UP_EVENT, 0}},
                    ButtonCase{"OtherButtonsOnly", {0, 0, 0}, {0, 0, 0}}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

// Each row: the refresh rate of the only 800 x 600 mode, and the machines' step per frame.
struct RateCase
{
    const char* name;
    UINT refreshRate;
    double step;
};
void PrintTo(const RateCase& c, std::ostream* out)
{
    *out << c.name;
}

class MainLoopRates : public MainLoop, public testing::WithParamInterface<RateCase>
{
protected:
    void scriptPlatform() override
    {
        // Keeps the stepping clock of the base fixture, which this override would otherwise lose.
        MainLoop::scriptPlatform();
        fake::d3d8().adapters.at(0).modes = {{800, 600, GetParam().refreshRate, D3DFMT_X8R8G8B8}};
    }
};

TEST_P(MainLoopRates, AdvancesTheMachinesByOneRefreshPeriodPerFrame)
{
    LoopScript script(4);
    runMainLoop();
    const auto& times = script.times();
    ASSERT_EQ(times.size(), 4u);
    // Compares differences, so the time at the first update does not matter. At 75 Hz each is 1/75
    // s; a rate of 0, which names no frequency, falls back to 1/60 s.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_DOUBLE_EQ(times[i] - times[i - 1], GetParam().step) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Steps, MainLoopRates,
                         testing::Values(RateCase{"Rate60", 60, 1.0 / 60.0}, RateCase{"Rate75", 75, 1.0 / 75.0},
                                         RateCase{"RateUnknown", 0, 1.0 / 60.0}),
                         [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

// The first frame's update minimises the window, yet that frame is completed and presented; the
// pause starts with the next pass. Two mouse reads succeed and lead to two waits, then the third
// fails and the exception leaves the loop. The music is stopped once, not on each pass.
TEST_F(MainLoop, WhileMinimisedItWaitsInStepsOfATenthWithTheMusicStoppedAndTheMachinesStill)
{
    const std::size_t musicBefore = fake::music().script.calls.size();
    LoopScript script(3, [](int update) {
        if (update != 0)
            return;
        coreWindow()->setState(WINDOW_STATE_MINIMIZED);
        // Every pass of the pause check reads the mouse once: the third read fails and ends the
        // pause from outside.
        fake::input().script.results["Mouse.GetDeviceState"] = {DI_OK, DI_OK, DIERR_INVALIDPARAM};
    });
    EXPECT_THROW(runMainLoop(), DBGException);

    // Of the 100 ms, 99 are slept and the rest is spent reading the clock up to the deadline.
    EXPECT_THAT(fake::kernel().sleeps, ElementsAre(99u, 99u)) << "each pass waits 0.1 s";
    EXPECT_THAT(playsAndStopsFrom(musicBefore), ElementsAre("Stop(gametrack.mid)"));
    EXPECT_THAT(script.frames(), ElementsAre(FRAME_EVENTS)) << "nothing is posted during the pause";
    EXPECT_EQ(presents(), 1);

    coreWindow()->setState(WINDOW_STATE_NORMAL);
    // The exception left both machines running, so this call continues the same script: one frame
    // before the pause and two after make three.
    runMainLoop();
    EXPECT_THAT(playsAndStopsFrom(musicBefore), ElementsAre("Stop(gametrack.mid)"))
        << "without a device reset the music stays stopped";
    EXPECT_EQ(script.frames().size(), 3u);
    const auto& times = script.times();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[1] - times[0], 1.0 / 60.0) << "the machines' clocks stood still during the pause";
}

// The two answers of the device lead to two waits, and the second also allows the reset. The music
// stops once at the start of the pause and plays again only after the new device exists, unlike a
// pause that ends without a reset.
TEST_F(MainLoop, ALostDeviceIsResetWhenItCanBeAndTrackOnePlaysAgain)
{
    const std::size_t musicBefore = fake::music().script.calls.size();
    const std::size_t devicesBefore = fake::d3d8().presentations.size();
    LoopScript script(3, [](int update) {
        // Direct3D reports DEVICELOST while the device cannot be reset yet, and DEVICENOTRESET as
        // soon as it can.
        if (update == 0)
            fake::d3d8().results["TestCooperativeLevel"] = {D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
    });
    runMainLoop();

    EXPECT_THAT(fake::kernel().sleeps, ElementsAre(99u, 99u));
    EXPECT_THAT(playsAndStopsFrom(musicBefore),
                ElementsAre("Stop(gametrack.mid)", "PlaySegmentEx(gametrack.mid, 0x0)"));
    EXPECT_EQ(fake::d3d8().presentations.size(), devicesBefore + 1) << "the device was created anew";
    EXPECT_EQ(currentDevice()->width(), 800);
    EXPECT_EQ(script.frames().at(1), FRAME_EVENTS);
    EXPECT_EQ(presents(), 3 - 1) << "the presents of the new device: frames 2 and 3";
}
} // namespace
