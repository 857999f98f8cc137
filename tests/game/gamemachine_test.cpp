/*
 * Drives the game's state machine with posted events and timed frames, and checks the state it
 * reaches and what each transition does to the field. An event only waits in the queue until the
 * machines are updated, so a post is followed by an update before the state is read. Game time
 * advances through frames that tick; idle and paused states leave it alone. Drawing is observed by
 * counting scene starts on the fake graphics device, which tells a paused field, still drawn, from
 * an idle one.
 */
#include "tests/game/playfixture.h"

#include "game/mkwevent.h"
#include "game/mkwgameactions.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameclip.h"
#include "game/mkwgameclock.h"
#include "game/mkwgamecontacts.h"
#include "game/mkwgameexplosions.h"
#include "game/mkwgamefield.h"
#include "game/mkwgamelabels.h"
#include "game/mkwgamemachine.h"
#include "game/mkwgameobjects.h"
#include "game/mkwinput.h"
#include "game/mkwscorecounter.h"
#include "graphics/pxttext.h"
#include "physics/kinshape.h"
#include "platform/fake/faked3d8.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace
{
using PlayMachine = PlayField;

// Counts since the device fake was last reset, so tests compare two readings instead of absolute
// numbers.
int beginScenes()
{
    const auto& calls = fake::d3d8().calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), "device1.BeginScene()"));
}

// Lowers only the target, from 200 to 10. The radius follows at 50 a second, so the collapse at 64
// comes (200 - 64) / 50 = 2.72 s later.
void collapseShield()
{
    shield().changeShieldTarget(-190.0f);
}

TEST_F(PlayMachine, StandsIdleWithoutTickingOrDrawingUntilAGameStarts)
{
    EXPECT_EQ(stateID(), GAME_IDLE);
    const int scenes = beginScenes();
    frame(0.5);
    EXPECT_EQ(beginScenes(), scenes);
    EXPECT_TRUE(blobs().empty());
    EXPECT_EQ(gameTime(), 0.0);
}

TEST_F(PlayMachine, StartResetsTheFieldAndShowsGetReadyForThreeSecondsOfGameTime)
{
    // Moves the mouse away first, so that finding it at (0, 300) proves the start placed it there.
    setMousePosition(PXTVector(-500.0f, 20.0f));
    post(START_GAME_EVENT);
    updateMachines(1.0 / 60.0);
    ASSERT_EQ(stateID(), GAME_GET_READY);
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0]->graphicsLabel().text(), "Get ready");
    EXPECT_EQ(clip().size(), 2u);
    EXPECT_EQ(mousePosition().x(), 0.0f);
    EXPECT_EQ(mousePosition().y(), 300.0f);

    const int scenes = beginScenes();
    frame(1.0 / 60.0);
    EXPECT_EQ(beginScenes(), scenes + 1) << "the field draws itself once a frame";
    // The start itself leaves the field empty; spawning belongs to the tick.
    EXPECT_EQ(blobs().size(), 6u) << "the first tick fills the field";

    ASSERT_TRUE(runWhileIn(GAME_GET_READY, 400));
    EXPECT_EQ(stateID(), GAME_LOADED);
    EXPECT_NEAR(gameTime(), 3.0, 0.05);
    EXPECT_TRUE(labels().empty());
}

TEST_F(PlayMachine, ButtonFiresTowardsTheMouseAndTheGunReloadsOnceTheDelayHasPassed)
{
    startPlaying();
    // Both colours are read before the shot, because firing removes the front shell and moves the
    // next one forward.
    const int front = clip()[0]->colorID;
    const int next = clip()[1]->colorID;
    frame(1.0 / 60.0, false);
    EXPECT_EQ(stateID(), GAME_LOADED) << "a released button does not fire";

    frame(1.0 / 60.0, true);
    ASSERT_EQ(stateID(), GAME_RELOADING);
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(bullets()[0]->colorID(), front);
    const KINVector v = bullets()[0]->shape()->velocity();
    EXPECT_NEAR(v.x(), 0.0, 1e-6);
    // The mouse stands at (0, 300), straight above the gun, so the whole speed of 1000 goes into
    // y.
    EXPECT_NEAR(v.y(), 1000.0, 1e-6);
    ASSERT_EQ(clip().size(), 1u);
    EXPECT_EQ(clip()[0]->colorID, next);
    EXPECT_EQ(plays("firegun.wav"), 1);
    EXPECT_NEAR(reloadTime() - gameTime(), 0.4, 0.02);

    // Keeps the game time before the latest frame. After the loop it lies below the reload time
    // and the current time does not, which proves the reload came on the first possible frame.
    double before = gameTime();
    // The second condition ends the loop two seconds late if the gun never reloads, so the test
    // fails instead of hanging.
    while (stateID() == GAME_RELOADING && gameTime() < 2.0 + reloadTime())
    {
        before = gameTime();
        frame(1.0 / 60.0, true);
    }
    EXPECT_EQ(stateID(), GAME_LOADED);
    EXPECT_LT(before, reloadTime()) << "no reload before the reload time";
    EXPECT_GE(gameTime(), reloadTime());
    EXPECT_EQ(clip().size(), 2u);
    EXPECT_EQ(clip()[0]->colorID, next);
    EXPECT_EQ(plays("reloadgun.wav"), 1);
    // The button was held throughout the reload without a second shot.
    EXPECT_EQ(plays("firegun.wav"), 1);

    frame(1.0 / 60.0, true);
    EXPECT_EQ(stateID(), GAME_RELOADING) << "a held button fires again on the next frame";
    EXPECT_EQ(plays("firegun.wav"), 2);
}

TEST_F(PlayMachine, ReloadsWithTheButtonUpAndExactlyAtTheReloadTime)
{
    startPlaying();
    frame(1.0 / 60.0, true);
    ASSERT_EQ(stateID(), GAME_RELOADING);
    // The button is up here, so reloading depends on time alone.
    ASSERT_TRUE(runWhileIn(GAME_RELOADING, 100, false));
    EXPECT_EQ(stateID(), GAME_LOADED);

    // The gun counts as loaded from the reload time on.
    MKWGameCondition loaded(GUN_LOADED_CONDITION);
    ECAMachine& machine = *gameMachine();
    EXPECT_TRUE(loaded(machine));
    frame(1.0 / 60.0, true);
    const double shot = gameTime();
    // Exact equality works because the reload time is the same sum, formed from the game time of
    // the shot.
    EXPECT_EQ(reloadTime(), shot + 0.4);
    EXPECT_FALSE(loaded(machine));
}

// Each playing state has a paused twin that draws but does not tick.
struct PauseCase
{
    int playing;
    int paused;
    // Brings a newly set up field to the playing state by posting events and running frames.
    std::function<void()> reach;
};

// The parameter is an index into the table inside the test.
class PauseTest : public PlayField, public ::testing::WithParamInterface<int>
{
};

TEST_P(PauseTest, MenuPausesThePlayAndClosingItResumes)
{
    const std::vector<PauseCase> cases = {
        {GAME_GET_READY, GAME_GET_READY_PAUSED,
         [] {
             post(START_GAME_EVENT);
             updateMachines(1.0 / 60.0);
             frame(1.0 / 60.0);
         }},
        {GAME_LOADED, GAME_LOADED_PAUSED, [] { startPlaying(); }},
        {GAME_RELOADING, GAME_RELOADING_PAUSED,
         [] {
             startPlaying();
             frame(1.0 / 60.0, true);
         }},
        {GAME_OVER, GAME_OVER_PAUSED,
         [] {
             startPlaying();
             // Posts the collapse directly instead of waiting for the shield to shrink.
             post(SHIELD_COLLAPSED_EVENT);
             updateMachines(1.0 / 60.0);
         }},
    };
    const PauseCase& c = cases.at(static_cast<std::size_t>(GetParam()));
    c.reach();
    ASSERT_EQ(stateID(), c.playing);
    frame(1.0 / 60.0);

    post(MENU_OPENED_EVENT);
    updateMachines(1.0 / 60.0);
    ASSERT_EQ(stateID(), c.paused);
    const double time = gameTime();
    // The loaded and reloading states may have no label, so the age is read only when one exists.
    const float age = labels().empty() ? 0.0f : labels()[0]->age();
    const int scenes = beginScenes();
    // Three seconds with the button held: enough to pass the 0.4 s reload and a three-second label
    // if the field were still ticking.
    for (int i = 0; i < 30; ++i)
        frame(0.1, true);
    EXPECT_EQ(stateID(), c.paused) << "neither the trigger nor the labels move a paused field";
    EXPECT_EQ(gameTime(), time);
    if (!labels().empty())
    {
        EXPECT_EQ(labels()[0]->age(), age);
    }
    // Each paused frame still draws the field once.
    EXPECT_EQ(beginScenes(), scenes + 30);

    post(MENU_CLOSED_EVENT);
    updateMachines(1.0 / 60.0);
    EXPECT_EQ(stateID(), c.playing);
    frame(1.0 / 60.0);
    EXPECT_GT(gameTime(), time);
    // The clock was not updated while paused, so the first delta afterwards spans more than three
    // seconds and is cut to 0.1.
    EXPECT_LE(gameTime() - time, 0.1) << "the long pause counts as one clamped delta";
}

// One value for each row of the table; a new row is tested only when its index is added here.
INSTANTIATE_TEST_SUITE_P(PlayingStates, PauseTest, ::testing::Values(0, 1, 2, 3));

TEST_F(PlayMachine, CollapsedShieldShowsGameOverAndItsEndReturnsToIdle)
{
    startPlaying();
    collapseShield();
    const double start = gameTime();
    for (int i = 0; i < 60 && stateID() == GAME_LOADED; ++i)
        frame(0.1);
    ASSERT_EQ(stateID(), GAME_OVER);
    EXPECT_LE(shield().circle().radius(), 64.0f);
    // A frame of 0.1 s shrinks the radius by at most 5, so the first value at or below 64 must lie
    // above 59.
    EXPECT_GT(shield().circle().radius(), 64.0f - 50.0f * 0.1f) << "the first tick at 64 or less collapses";
    // Just under the 2.72 s the shield needs to shrink from 200 to 64.
    EXPECT_GT(gameTime() - start, 2.6);
    ASSERT_FALSE(labels().empty());
    EXPECT_EQ(labels().back()->graphicsLabel().text(), "Game over");

    const double over = gameTime();
    ASSERT_TRUE(runWhileIn(GAME_OVER, 400));
    EXPECT_EQ(stateID(), GAME_IDLE);
    EXPECT_NEAR(gameTime() - over, 3.0, 0.15);
}

TEST_F(PlayMachine, CollapseDeliveredAfterTheMenuOpenedShowsGameOverPaused)
{
    for (bool reloading : {false, true})
    {
        startPlaying();
        if (reloading)
            frame(1.0 / 60.0, true);
        // Both events wait for the same update. The first moves the machine to a paused state, so
        // that state must accept the collapse too, or the game would resume with a collapsed
        // shield.
        post(MENU_OPENED_EVENT);
        post(SHIELD_COLLAPSED_EVENT);
        updateMachines(1.0 / 60.0);
        ASSERT_EQ(stateID(), GAME_OVER_PAUSED);
        ASSERT_FALSE(labels().empty());
        EXPECT_EQ(labels().back()->graphicsLabel().text(), "Game over");
        post(MENU_CLOSED_EVENT);
        updateMachines(1.0 / 60.0);
        ASSERT_EQ(stateID(), GAME_OVER);
        ASSERT_TRUE(runWhileIn(GAME_OVER, 400));
        EXPECT_EQ(stateID(), GAME_IDLE);
    }
}

TEST_F(PlayMachine, StartOutsideIdleChangesNothing)
{
    startPlaying();
    // The score and the bullet serve as markers: an accepted start would reset the one and clear
    // the other.
    scoreCounter().add(700);
    frame(1.0 / 60.0, true);
    ASSERT_EQ(stateID(), GAME_RELOADING);
    post(START_GAME_EVENT);
    updateMachines(1.0 / 60.0);
    EXPECT_EQ(stateID(), GAME_RELOADING);
    EXPECT_EQ(scoreCounter().value(), 700);
    EXPECT_EQ(bullets().size(), 1u);
}

TEST_F(PlayMachine, QuitEndsTheMachineFromAnyState)
{
    for (int paused : {0, 1})
    {
        if (paused)
        {
            post(MENU_OPENED_EVENT);
            updateMachines(1.0 / 60.0);
        }
        EXPECT_NE(gameMachine(), nullptr);
    }
    startPlaying();
    post(QUIT_EVENT);
    updateMachines(1.0 / 60.0);
    EXPECT_EQ(gameMachine(), nullptr) << "the machine in its final state is collected";
}

TEST_F(PlayMachine, ASecondGameStartsFromTheSameEmptyField)
{
    startPlaying();
    // Leaves traces of the first game everywhere: a bullet, a score, an exploded blob and a
    // shrunken shield. The second start has to remove them all.
    frame(1.0 / 60.0, true);
    scoreCounter().add(1500);
    explode(*blobs().front());
    collapseShield();
    // At most 200 frames of 0.1 s, far more than the shrinking and the three seconds of game over
    // need.
    for (int i = 0; i < 200 && stateID() != GAME_IDLE; ++i)
        frame(0.1);
    ASSERT_EQ(stateID(), GAME_IDLE);
    EXPECT_EQ(scoreCounter().value(), 1500) << "the score stays for the score screen";

    setMousePosition(PXTVector(100.0f, -100.0f));
    post(START_GAME_EVENT);
    updateMachines(1.0 / 60.0);
    ASSERT_EQ(stateID(), GAME_GET_READY);
    EXPECT_EQ(scoreCounter().value(), 0);
    EXPECT_EQ(shield().circle().radius(), 200.0f);
    EXPECT_EQ(shield().circle().target(), 200.0f);
    EXPECT_EQ(shield().circle().angle(), initialShieldAngle);
    EXPECT_EQ(clip().size(), 2u);
    EXPECT_EQ(mousePosition().x(), 0.0f);
    EXPECT_EQ(mousePosition().y(), 300.0f);
    EXPECT_TRUE(pills().empty());
    EXPECT_TRUE(bullets().empty());
    EXPECT_TRUE(blobs().empty());
    EXPECT_TRUE(explosions().empty());
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0]->graphicsLabel().text(), "Get ready");
    EXPECT_EQ(gameTime(), 0.0);
    EXPECT_EQ(frameTime(), 0.0);
    // The pill schedule's timer must restart as well, or a second game would get no pills until it
    // passed the old time.
    EXPECT_EQ(gameTimer()->time, 0.0);
}

TEST_F(PlayMachine, FactoriesAndUnknownIdentifiers)
{
    ECAMachine& machine = *gameMachine();
    MKWGameCondition always(ALWAYS_CONDITION);
    EXPECT_TRUE(always(machine));
    MKWGameCondition collapsed(SHIELD_COLLAPSED_CONDITION);
    EXPECT_FALSE(collapsed(machine));
    // 6 names no condition; the error comes when it is evaluated, not when it is constructed.
    MKWGameCondition unknown(6);
    EXPECT_EQ(failureText([&] { unknown(machine); }), "Unknown conditionID");
    MKWGameAction action(9);
    EXPECT_EQ(failureText([&] { action(machine); }), "Unknown action ID.");
    // The clone belongs to the caller, hence the delete below. The cast is needed to call it as a
    // condition.
    ECAClonable* copy = always.clone();
    EXPECT_TRUE((*dynamic_cast<MKWGameCondition*>(copy))(machine));
    delete copy;
}
} // namespace
