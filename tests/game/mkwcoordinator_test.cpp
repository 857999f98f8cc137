/*
 * Drives the coordinator's state machine with posted events and checks which screen events it
 * posts in return. The fixture opens the modules the coordinator relies on, then starts a
 * recorder; a test posts an event, runs one machine update and reads back the recorded ids that
 * name a screen change. The counter's score, compared with the table loaded from highscores.txt,
 * decides whether a finished game leads to the table or to the name entry. Most tests begin with a
 * bare screenEvents() call to discard the intro event that is queued at opening.
 */
#include "game/mkwcoordinator.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwscore.h"
#include "game/mkwscorecounter.h"
#include "game/mkwtrace.h"
#include "machines/eca.h"
#include "tests/game/eventrecorder.h"
#include "tests/game/gamefixture.h"
#include "tests/game/texturefolder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <memory>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The last entry of the score file, 1000 * 1. The tests work one point around it, with 999, 1000
// and 1001.
constexpr int LOWEST_TABLE_SCORE = 1000;
constexpr int RETURN_DOWN = KEY_DOWN_EVENT_BASE + KEY_RETURN;
// A step that adds up exactly: 80 of them are 20 s.
constexpr double STEP = 0.25;
// A quarter has an exact binary form, so the sum carries no rounding error: 79 ticks make 19.75 s
// and the 80th makes exactly 20 s. That lets the tests demand silence up to tick 79 and the change
// on tick 80.
constexpr int TICKS_PER_TURN = 80;

void writeScoreFile()
{
    // The stream closes when the function returns, so the ten entries, from 10000 down to 1000,
    // are on disk before SetUp loads the table.
    std::ofstream file("highscores.txt");
    for (int i = 10; i >= 1; --i)
        file << "Player " << i << "\n" << LOWEST_TABLE_SCORE * i << "\n";
}

// The coordinator with the score table it asks, and a recorder started after it.
class Coordinator : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        writeScoreFile();
        openEvents();
        openInput();
        emptyCharacterBuffer();
        openGraphics();
        loadScoreTable();
        scoreCounter().reset();
        // Drained so that a test can count the trace lines caused by its own input.
        while (!traceLinesAreEmpty())
            popTraceLine();
        openCoordinator();
        // Although it starts late, the recorder still receives the first START_INTRO_EVENT,
        // because the opening only queues that event for the next update.
        mRecorder = std::make_unique<EventRecorder>();
    }

    void TearDown() override
    {
        // The machine has to end, and be collected by an update, before closeCoordinator takes
        // away its states. Modules then close in the reverse order of their opening.
        postMessage(ECAMessage(eventByID(QUIT_EVENT)));
        updateMachines(0.0);
        // The recorder goes while the events it listens to still exist.
        mRecorder.reset();
        closeCoordinator();
        closeScoreTable();
        closeGraphics();
        closeInput();
        closeEvents();
        GameFixture::TearDown();
    }

    // The screen events (11 to 18) that the coordinator posted while the machines handled the
    // event; with TICK_EVENT the machines' clocks advance by one step first.
    std::vector<int> answer(int eventID)
    {
        postMessage(ECAMessage(eventByID(eventID)));
        // Other events run with zero seconds, so they don't disturb the count of ticks toward a 20
        // s turn.
        updateMachines(eventID == TICK_EVENT ? STEP : 0.0);
        return screenEvents();
    }

    std::vector<int> ticks(int count)
    {
        std::vector<int> posted;
        for (int i = 0; i < count; ++i)
        {
            const auto events = answer(TICK_EVENT);
            posted.insert(posted.end(), events.begin(), events.end());
        }
        return posted;
    }

    // The recorder also receives the posted input itself, such as the tick or the button, so the
    // ids are filtered to the screen range. Reading empties the record, which is why a call whose
    // result is ignored serves to discard earlier events.
    std::vector<int> screenEvents()
    {
        std::vector<int> found;
        for (const int id : mRecorder->deliver())
            if (START_INTRO_EVENT <= id && id <= STOP_SCORE_INPUT_EVENT)
                found.push_back(id);
        return found;
    }

    // From the intro to the game, then to the end of a game with that score.
    std::vector<int> endGameWithScore(int score)
    {
        // Needs the intro or the table as the current state, since a released button starts a game
        // from there. The events of that start are dropped, so the result holds just the answer to
        // the end of the game.
        answer(MOUSE_BUTTON_UP_EVENT);
        scoreCounter().add(score);
        return answer(GAME_OVER_END_EVENT);
    }

    // The two machines are the coordinator and the recorder.
    bool coordinatorRuns() const { return runningMachines().size() == 2; }

    TextureFolder mFolder;
    std::unique_ptr<EventRecorder> mRecorder;
};

TEST_F(Coordinator, ShowsTheIntroAndTheTableInTurnsOfTwentySeconds)
{
    EXPECT_THAT(screenEvents(), ElementsAre(START_INTRO_EVENT)) << "queued while it opened";
    // The second turn shows that the clock starts afresh at each change of screen and that the
    // cycle returns to the intro.
    for (int turn = 0; turn < 2; ++turn)
    {
        EXPECT_THAT(ticks(TICKS_PER_TURN - 1), IsEmpty()) << "turn " << turn;
        EXPECT_THAT(answer(TICK_EVENT), ElementsAre(STOP_INTRO_EVENT, SHOW_SCORE_TABLE_EVENT)) << "turn " << turn;
        EXPECT_THAT(ticks(TICKS_PER_TURN - 1), IsEmpty()) << "turn " << turn;
        EXPECT_THAT(answer(TICK_EVENT), ElementsAre(HIDE_SCORE_TABLE_EVENT, START_INTRO_EVENT)) << "turn " << turn;
    }
}

TEST_F(Coordinator, ReturnAndTheButtonGoingDownDoNothingOutsideTheNameEntry)
{
    screenEvents();
    EXPECT_THAT(answer(RETURN_DOWN), IsEmpty());
    EXPECT_THAT(answer(MOUSE_BUTTON_DOWN_EVENT), IsEmpty());
    // A full turn moves from the intro to the table, where the same two inputs are tried again.
    ticks(TICKS_PER_TURN);
    EXPECT_THAT(answer(RETURN_DOWN), IsEmpty());
    EXPECT_THAT(answer(MOUSE_BUTTON_DOWN_EVENT), IsEmpty());
}

TEST_F(Coordinator, ReleasingTheButtonStartsAGameFromTheIntroOrTheTable)
{
    screenEvents();
    EXPECT_THAT(answer(MOUSE_BUTTON_UP_EVENT), ElementsAre(STOP_INTRO_EVENT, START_GAME_EVENT));
    EXPECT_THAT(answer(MOUSE_BUTTON_UP_EVENT), IsEmpty()) << "a game runs";
    EXPECT_THAT(answer(RETURN_DOWN), IsEmpty());
    EXPECT_THAT(ticks(2 * TICKS_PER_TURN), IsEmpty()) << "a game has no time limit";
    // 999 is below the lowest entry, so the game ends at the table, the other screen from which a
    // game can start.
    scoreCounter().add(LOWEST_TABLE_SCORE - 1);
    EXPECT_THAT(answer(GAME_OVER_END_EVENT), ElementsAre(STOP_GAME_EVENT, SHOW_SCORE_TABLE_EVENT));

    EXPECT_THAT(answer(MOUSE_BUTTON_UP_EVENT), ElementsAre(HIDE_SCORE_TABLE_EVENT, START_GAME_EVENT));
}

// Each row: the score of the finished game, and what the coordinator shows then.
struct GameOverCase
{
    const char* name;
    int score;
    std::vector<int> posted;
};
// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const GameOverCase& c, std::ostream* out)
{
    *out << c.name;
}

class CoordinatorGameOver : public Coordinator, public testing::WithParamInterface<GameOverCase>
{
};

TEST_P(CoordinatorGameOver, ShowsTheTableOrTheNameEntry)
{
    screenEvents();
    EXPECT_EQ(endGameWithScore(GetParam().score), GetParam().posted);
}

// A score has to beat the lowest entry: 1000 against 1000 still shows the table, and 1001 opens
// the name entry.
INSTANTIATE_TEST_SUITE_P(
    Scores, CoordinatorGameOver,
    testing::Values(GameOverCase{"Below", LOWEST_TABLE_SCORE - 1, {STOP_GAME_EVENT, SHOW_SCORE_TABLE_EVENT}},
                    GameOverCase{"EqualToTheLowest", LOWEST_TABLE_SCORE, {STOP_GAME_EVENT, SHOW_SCORE_TABLE_EVENT}},
                    GameOverCase{"Above", LOWEST_TABLE_SCORE + 1, {STOP_GAME_EVENT, START_SCORE_INPUT_EVENT}}),
    [](const testing::TestParamInfo<GameOverCase>& info) { return info.param.name; });

TEST_F(Coordinator, ReturnEndsTheNameEntryAndShowsTheTable)
{
    screenEvents();
    endGameWithScore(LOWEST_TABLE_SCORE + 1);
    EXPECT_THAT(answer(MOUSE_BUTTON_UP_EVENT), IsEmpty()) << "no game starts from the name entry";
    EXPECT_THAT(ticks(2 * TICKS_PER_TURN), IsEmpty()) << "the name entry has no time limit";
    EXPECT_THAT(answer(RETURN_DOWN), ElementsAre(STOP_SCORE_INPUT_EVENT, SHOW_SCORE_TABLE_EVENT));
}

// Each row: how to reach a state, and the stop event that its exit posts on QUIT_EVENT.
struct QuitCase
{
    const char* name;
    // Also tells reach() which state to go to, since each state has a stop event of its own.
    int stopEvent;
};
void PrintTo(const QuitCase& c, std::ostream* out)
{
    *out << c.name;
}

class CoordinatorQuit : public Coordinator, public testing::WithParamInterface<QuitCase>
{
protected:
    void reach(int stopEvent)
    {
        screenEvents();
        // STOP_INTRO_EVENT matches no branch, because the coordinator is in the intro already.
        if (stopEvent == HIDE_SCORE_TABLE_EVENT)
            ticks(TICKS_PER_TURN);
        else if (stopEvent == STOP_GAME_EVENT)
            answer(MOUSE_BUTTON_UP_EVENT);
        else if (stopEvent == STOP_SCORE_INPUT_EVENT)
            endGameWithScore(LOWEST_TABLE_SCORE + 1);
    }
};

TEST_P(CoordinatorQuit, EndsTheMachineFromEveryState)
{
    reach(GetParam().stopEvent);
    // Asserted first, so that the later check proves the machine ended on this event and was not
    // gone before.
    ASSERT_TRUE(coordinatorRuns());
    EXPECT_THAT(answer(QUIT_EVENT), ElementsAre(GetParam().stopEvent));
    EXPECT_FALSE(coordinatorRuns()) << "collected in the same update";
}

INSTANTIATE_TEST_SUITE_P(States, CoordinatorQuit,
                         testing::Values(QuitCase{"Intro", STOP_INTRO_EVENT}, QuitCase{"Table", HIDE_SCORE_TABLE_EVENT},
                                         QuitCase{"Game", STOP_GAME_EVENT},
                                         QuitCase{"NameEntry", STOP_SCORE_INPUT_EVENT}),
                         [](const testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

TEST_F(Coordinator, EveryTypedCharacterQueuesOneTraceLineOfTheBuffer)
{
    send(WM_CHAR, 'A');
    ASSERT_FALSE(traceLinesAreEmpty());
    EXPECT_THAT(frontTraceLine(), StartsWith("Character buffer: "));
    // The prefix is 18 characters long. Either rest is accepted, so the test does not fix whether
    // the line is written before or after the character joins the buffer.
    EXPECT_THAT(frontTraceLine().substr(18), testing::AnyOf("", "A"));
    popTraceLine();
    EXPECT_TRUE(traceLinesAreEmpty());

    const int before = defaultProcessings();
    // Character 7 is traced but does not enter the buffer, which still holds "A" at the end.
    send(WM_CHAR, 7);
    EXPECT_FALSE(traceLinesAreEmpty()) << "a control character is traced too";
    EXPECT_EQ(defaultProcessings(), before + 1) << "the handler passes the character on";
    popTraceLine();
    EXPECT_EQ(characterBuffer(), "A");
}

TEST_F(Coordinator, ChecksItsStateAroundOpeningAndRunning)
{
    const Failure twice = failureOf([] { openCoordinator(); });
    EXPECT_EQ(twice.text, "!isInitialized()");
    EXPECT_EQ(twice.fileName, "mkwcoordinator.cpp");
}

TEST_F(Coordinator, ClosingLeavesNothingOfItsOwnAndTheRunChecksTheOpening)
{
    // The counts are compared as differences, so objects that belong to other modules or to the
    // recorder don't matter.
    const auto states = createdStates().size();
    const auto actions = createdMessageActions().size();
    const auto negations = createdNegations().size();
    const auto types = createdMachineTypes().size();
    postMessage(ECAMessage(eventByID(QUIT_EVENT)));
    updateMachines(0.0);
    closeCoordinator();
    EXPECT_EQ(createdStates().size(), states - 5);
    EXPECT_EQ(createdMessageActions().size(), actions - 8);
    EXPECT_EQ(createdNegations().size(), negations - 1);
    EXPECT_EQ(createdMachineTypes().size(), types - 1);
    send(WM_CHAR, 'B');
    EXPECT_TRUE(traceLinesAreEmpty()) << "the handler left the window";

    const Failure run = failureOf([] { runCoordinator(); });
    EXPECT_EQ(run.text, "isInitialized()");
    EXPECT_EQ(run.fileName, "mkwcoordinator.cpp");
    const Failure close = failureOf([] { closeCoordinator(); });
    EXPECT_EQ(close.text, "isInitialized()");

    // TearDown closes the coordinator, and closing fails on one that is not initialized, so it is
    // opened again here.
    scoreCounter().reset();
    openCoordinator();
}
} // namespace
