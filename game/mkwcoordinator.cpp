/*
 * Decides which screen is active by means of one machine that moves between intro, score table,
 * score input and game. It does not call the screens: the entry and exit actions of its states
 * send events that start or stop them, and the transitions themselves carry the null action.
 * openCoordinator registers the window handler, builds the machine type and starts the machine,
 * after which runCoordinator gives control to the main loop. closeCoordinator takes everything
 * apart again, users before the parts they use.
 */
#include "game/mkwcoordinator.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "game/mkwevent.h"
#include "game/mkwinput.h"
#include "game/mkwmainloop.h"
#include "game/mkwscore.h"
#include "game/mkwtrace.h"
#include "machines/eca.h"

#include <new>

namespace
{
// How long the intro and the score table each stay before they give way to each other. The other
// states have no row that tests for expiry.
constexpr double SHOW_DURATION = 20.0;
constexpr int RETURN_KEY_DOWN_EVENT = KEY_DOWN_EVENT_BASE + KEY_RETURN;

MKWCoordinatorHandler* fCoordinatorHandler = nullptr;
ECAMachineType* fCoordinatorMachineType = nullptr;

ECAAction* fStartIntroAction = nullptr;
ECAAction* fStopIntroAction = nullptr;
ECAAction* fShowScoreTableAction = nullptr;
ECAAction* fHideScoreTableAction = nullptr;
ECAAction* fStartScoreInputAction = nullptr;
ECAAction* fStopScoreInputAction = nullptr;
ECAAction* fStartGameAction = nullptr;
ECAAction* fStopGameAction = nullptr;

ECAState* fIntroState = nullptr;
ECAState* fScoreTableState = nullptr;
ECAState* fScoreInputState = nullptr;
ECAState* fGameState = nullptr;
ECAState* fFinalState = nullptr;

ECACondition* fIsHighscore = nullptr;
ECACondition* fIsNoHighscore = nullptr;

bool isInitialized()
{
    // The handler stands for the whole module: it is created first and cleared last.
    return fCoordinatorHandler != nullptr;
}

ECAAction* createBroadcastAction(int eventID)
{
    return createMessageAction(ECAMessage(eventByID(eventID)));
}

ECAState* createCoordinatorState(ECAAction* entry, ECAAction* exit, double duration)
{
    return createState(entry, exit, &nullProcess(), duration);
}

void addRow(ECAState* from, int eventID, ECACondition* condition, ECAState* to)
{
    // Needs the machine type to exist already. The work of a change lies in the states' entry and
    // exit actions, so the row itself does nothing.
    fCoordinatorMachineType->addTransition(ECATransition(from, eventByID(eventID), condition, &nullAction(), to));
}

void startCoordinatorMachine()
{
    // A plain machine is enough, as the current state is all the coordinator has to remember.
    const ECAMachine prototype(fCoordinatorMachineType);
    startMachine(prototype);
}
} // namespace

bool MKWCoordinatorHandler::onCharacter(KORWindow&, char)
{
    // Puts the whole buffer into the trace at each character, where the F1 view can show it.
    postTraceLine("Character buffer: " + characterBuffer());
    return false;
}

void buildCoordinatorMachine()
{
    ECAAction* const none = &nullAction();
    ECACondition* const always = &tautology();
    ECACondition* const expired = &stateIsExpired();

    // Actions come first, then the states that use them, then the conditions, the type and its
    // rows; each step needs the ones before.
    fStartIntroAction = createBroadcastAction(START_INTRO_EVENT);
    fStopIntroAction = createBroadcastAction(STOP_INTRO_EVENT);
    fShowScoreTableAction = createBroadcastAction(SHOW_SCORE_TABLE_EVENT);
    fHideScoreTableAction = createBroadcastAction(HIDE_SCORE_TABLE_EVENT);
    fStartScoreInputAction = createBroadcastAction(START_SCORE_INPUT_EVENT);
    fStopScoreInputAction = createBroadcastAction(STOP_SCORE_INPUT_EVENT);
    fStartGameAction = createBroadcastAction(START_GAME_EVENT);
    fStopGameAction = createBroadcastAction(STOP_GAME_EVENT);

    // The stop event belongs to the state and not to a row, so a new way out of a screen needs no
    // stop action of its own.
    fIntroState = createCoordinatorState(fStartIntroAction, fStopIntroAction, SHOW_DURATION);
    fScoreTableState = createCoordinatorState(fShowScoreTableAction, fHideScoreTableAction, SHOW_DURATION);
    fScoreInputState = createCoordinatorState(fStartScoreInputAction, fStopScoreInputAction, 0.0);
    fGameState = createCoordinatorState(fStartGameAction, fStopGameAction, 0.0);
    fFinalState = createCoordinatorState(none, none, 0.0);

    fIsHighscore = createIsHighscoreCondition();
    // The exact opposite of fIsHighscore, so one and only one of the two rows for the end of a
    // game applies.
    fIsNoHighscore = createNegation(fIsHighscore);

    const ECAStateSet states = {fIntroState, fScoreTableState, fScoreInputState, fGameState, fFinalState};
    ECAEventSet events;
    for (const int id : {TICK_EVENT, QUIT_EVENT, START_INTRO_EVENT, STOP_INTRO_EVENT, SHOW_SCORE_TABLE_EVENT,
                         HIDE_SCORE_TABLE_EVENT, START_SCORE_INPUT_EVENT, STOP_SCORE_INPUT_EVENT,
                         RETURN_KEY_DOWN_EVENT, GAME_OVER_END_EVENT, MOUSE_BUTTON_UP_EVENT})
        events.insert(eventByID(id));
    const ECAConditionSet conditions = {always, expired, fIsHighscore, fIsNoHighscore};
    const ECAActionSet actions = {none,
                                  fStartIntroAction,
                                  fStopIntroAction,
                                  fShowScoreTableAction,
                                  fHideScoreTableAction,
                                  fStartScoreInputAction,
                                  fStopScoreInputAction,
                                  fStartGameAction,
                                  fStopGameAction};
    fCoordinatorMachineType = createMachineType(states, events, conditions, actions, fIntroState, fFinalState);

    // Expiry is tested only when a tick arrives. Left alone, the program shows the intro for 20,
    // the table for 20, then the intro again.
    addRow(fIntroState, TICK_EVENT, expired, fScoreTableState);
    addRow(fIntroState, MOUSE_BUTTON_UP_EVENT, always, fGameState);
    addRow(fIntroState, QUIT_EVENT, always, fFinalState);
    addRow(fScoreTableState, TICK_EVENT, expired, fIntroState);
    addRow(fScoreTableState, MOUSE_BUTTON_UP_EVENT, always, fGameState);
    addRow(fScoreTableState, QUIT_EVENT, always, fFinalState);
    // Score input has no time limit and ignores the mouse; only the return key or quitting ends
    // it.
    addRow(fScoreInputState, RETURN_KEY_DOWN_EVENT, always, fScoreTableState);
    addRow(fScoreInputState, QUIT_EVENT, always, fFinalState);
    addRow(fGameState, GAME_OVER_END_EVENT, fIsNoHighscore, fScoreTableState);
    addRow(fGameState, GAME_OVER_END_EVENT, fIsHighscore, fScoreInputState);
    addRow(fGameState, QUIT_EVENT, always, fFinalState);
}

void openCoordinator()
{
    DBG_ASSERT(!isInitialized());
    fCoordinatorHandler = new (std::nothrow) MKWCoordinatorHandler;
    DBG_ASSERT(fCoordinatorHandler);
    coreWindow()->addMessageHandler(fCoordinatorHandler);
    buildCoordinatorMachine();
    startCoordinatorMachine();
    DBG_ASSERT(isInitialized());
}

void closeCoordinator()
{
    DBG_ASSERT(isInitialized());
    destroyMachineType(fCoordinatorMachineType);
    fCoordinatorMachineType = nullptr;
    // The negation was made from fIsHighscore and therefore goes before it.
    destroyNegation(fIsNoHighscore);
    fIsNoHighscore = nullptr;
    delete fIsHighscore;
    fIsHighscore = nullptr;
    // Loops over the addresses of the globals so that each can be set to null after its state is
    // destroyed.
    for (ECAState** state : {&fIntroState, &fScoreTableState, &fScoreInputState, &fGameState, &fFinalState})
    {
        destroyState(*state);
        *state = nullptr;
    }
    // The actions can go only now that the states which entered and left with them are gone.
    for (ECAAction** action : {&fStartIntroAction, &fStopIntroAction, &fShowScoreTableAction, &fHideScoreTableAction,
                               &fStartScoreInputAction, &fStopScoreInputAction, &fStartGameAction, &fStopGameAction})
    {
        destroyMessageAction(*action);
        *action = nullptr;
    }
    // Removed before the delete, or the window would keep a pointer to a destroyed handler.
    coreWindow()->removeMessageHandler(fCoordinatorHandler);
    delete fCoordinatorHandler;
    fCoordinatorHandler = nullptr;
}

void runCoordinator()
{
    DBG_ASSERT(isInitialized());
    runMainLoop();
    DBG_ASSERT(isInitialized());
}
