/*
 * Opens the core and the game's modules on the fakes and plays the game frame by frame. Each frame
 * moves the fake clock, queues one mouse state, lets the core poll it and then delivers the
 * frame's events to the machines. Helpers read the outcome from the game machine's state and from
 * the fake music's call log. An extra machine can count the deliveries of a single event.
 */
#include "tests/game/playfixture.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgame.h"
#include "game/mkwgamemachine.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwscorecounter.h"
#include "game/mkwsound.h"
#include "platform/fake/faked3d8.h"
#include "platform/fake/fakeinput.h"
#include "platform/fake/fakekernel.h"
#include "platform/fake/fakemusic.h"
#include "platform/fake/fakewindow.h"

#include <unistd.h>

namespace
{
void resetFakes()
{
    fake::resetWindowSystem();
    fake::resetInput();
    fake::resetMusic();
    fake::resetD3D8();
    fake::resetKernel();
}
} // namespace

void PlayField::SetUp()
{
    // A failed assertion here keeps the test body from running in the wrong folder.
    ASSERT_EQ(chdir(MURKWELL_RUN_DIR), 0);
    resetFakes();
    openCore("Murkwell 1.0", 0x210);
    // The seed is set before the game's modules open, so whatever they draw from the random tool
    // repeats from run to run.
    randomTool()->setSeed(20260101.0);
    openEvents();
    openInput();
    openGraphics();
    openSound();
    openGame();
    scoreCounter().reset();
    // Sounds logged during opening do not count towards the test's plays.
    forgetPlays();
}

void PlayField::TearDown()
{
    // The quit has to be delivered while the modules are still open; they then close in the
    // reverse of their opening order.
    if (gameMachine())
    {
        post(QUIT_EVENT);
        updateMachines(1.0 / 60.0);
    }
    EXPECT_EQ(gameMachine(), nullptr);
    closeGame();
    closeSound();
    closeGraphics();
    closeInput();
    closeEvents();
    closeCore();
    resetFakes();
}

void PlayField::post(int eventID)
{
    postMessage(ECAMessage(eventByID(eventID)));
}

void PlayField::frame(double seconds, bool button)
{
    // The seconds move only the kernel counter, cut to whole counts: 1/60 s at a million counts a
    // second is 16666. The machines below get 1/60 s whatever was passed.
    fake::kernel().counter += static_cast<std::int64_t>(seconds * static_cast<double>(fake::kernel().frequency));
    DIMOUSESTATE state{};
    // DirectInput marks a pressed button by the high bit of its byte, hence 0x80.
    if (button)
        state.rgbButtons[0] = 0x80;
    fake::input().mouseStates.push_back(state);
    updateCore();
    post(TICK_EVENT);
    post(TRIGGER_EVENT);
    post(DRAW_GAME_EVENT);
    updateMachines(1.0 / 60.0);
}

bool PlayField::runWhileIn(int id, int limit, bool button)
{
    // The state is checked before each frame, so a machine already elsewhere gives true without a
    // frame. A machine that has ended counts as having left, since its id reads 0.
    for (int i = 0; i < limit && stateID() == id; ++i)
        frame(1.0 / 60.0, button);
    return stateID() != id;
}

void PlayField::startPlaying()
{
    post(START_GAME_EVENT);
    updateMachines(1.0 / 60.0);
    ASSERT_EQ(stateID(), GAME_GET_READY);
    ASSERT_TRUE(runWhileIn(GAME_GET_READY, 400));
    ASSERT_EQ(stateID(), GAME_LOADED);
}

int PlayField::stateID()
{
    const ECAMachine* machine = gameMachine();
    if (!machine)
        return 0;
    // The current state is matched by address against the states of the ids from GAME_IDLE to
    // GAME_FINAL; -1 means that it is none of them.
    for (int id = GAME_IDLE; id <= GAME_FINAL; ++id)
    {
        if (gameState(id) == machine->currentState())
            return id;
    }
    return -1;
}

int PlayField::plays(const std::string& sampleFile)
{
    // The comma closes the file name, so a longer name that merely starts the same is not counted.
    const std::string prefix = "PlaySegmentEx(" + sampleFile + ",";
    int count = 0;
    for (const std::string& call : fake::music().script.calls)
        count += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
}

void PlayField::forgetPlays()
{
    fake::music().script.calls.clear();
}

std::string failureText(const std::function<void()>& work)
{
    try
    {
        work();
    }
    catch (const DBGException& e)
    {
        return e.what();
    }
    return "";
}

class EventCounter::Count : public ECAAction
{
public:
    explicit Count(int& count) : mCount(count) {}
    void operator()(ECAMachine&) override { ++mCount; }
    // A clone refers to the same counter, so a delivery counts whichever copy of the action runs.
    ECAClonable* clone() const override { return new Count(mCount); }

private:
    int& mCount;
};

// The counted event leads from the state back to itself and runs the action; the stop event leads
// to the final state. The action holds a reference to mCount, which is declared before it and so
// already exists.
EventCounter::EventCounter(int eventID) : mAction(new Count(mCount))
{
    mState = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    mFinal = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
    ECAEvent* event = eventByID(eventID);
    ECAEvent* stop = eventByID(STOP_INTRO_EVENT);
    mType = createMachineType({mState, mFinal}, {event, stop}, {&tautology()}, {mAction, &nullAction()}, mState, mFinal);
    mType->addTransition(ECATransition(mState, event, &tautology(), mAction, mState));
    mType->addTransition(ECATransition(mState, stop, &tautology(), &nullAction(), mFinal));
    startMachine(ECAMachine(mType));
}

EventCounter::~EventCounter()
{
    // The machine ends on an event that the play field ignores.
    postMessage(ECAMessage(eventByID(STOP_INTRO_EVENT), nullptr, mType));
    // The machine must take its stop message and end before its type, states and action are
    // destroyed beneath it.
    updateMachines(0.0);
    destroyMachineType(mType);
    destroyState(mState);
    destroyState(mFinal);
    delete mAction;
}
