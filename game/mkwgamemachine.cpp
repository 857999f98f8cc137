/*
 * Runs the play field as a table-driven state machine. The open functions fill shared sets and
 * maps with events, conditions, actions and states, turn the table's IDs into pointers and build
 * one machine type, on which a machine is started. For a matching row, the condition object may
 * look at the mouse, clock or shield, and the action object calls into the game code. Transitions
 * and then the type are opened last, since they need the other parts; closing begins with the
 * type.
 */
#include "game/mkwgamemachine.h"

#include "foundation/dbgexception.h"
#include "game/mkwevent.h"
#include "game/mkwgameactions.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameclock.h"
#include "game/mkwgameobjects.h"
#include "game/mkwinput.h"

#include <map>
#include <new>
#include <vector>

namespace
{
// Holds IDs instead of pointers, so that the table can be constant data written before any state
// or action object exists.
struct TransitionRow
{
    int from;
    int event;
    int condition;
    int action;
    int to;
};

// Paused states have no TICK_EVENT or TRIGGER_EVENT row, so from them the game neither ticks nor
// fires, while drawing goes on. A collapse or the end of the get-ready phase during a pause leads
// to another paused state. GAME_FINAL has no row and so no way out. TRANSITION_COUNT must equal
// the number of rows: with fewer rows the rest would be zeros, and entryOf rejects a state ID of
// 0.
const TransitionRow transitionTable[TRANSITION_COUNT] = {
    {GAME_IDLE, START_GAME_EVENT, ALWAYS_CONDITION, START_ACTION, GAME_GET_READY},
    {GAME_IDLE, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
    {GAME_GET_READY, TICK_EVENT, ALWAYS_CONDITION, TICK_ACTION, GAME_GET_READY},
    {GAME_GET_READY, DRAW_GAME_EVENT, ALWAYS_CONDITION, DRAW_ACTION, GAME_GET_READY},
    {GAME_GET_READY, MENU_OPENED_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_GET_READY_PAUSED},
    {GAME_GET_READY, GET_READY_END_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_LOADED},
    {GAME_GET_READY, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
    {GAME_GET_READY_PAUSED, DRAW_GAME_EVENT, ALWAYS_CONDITION, DRAW_ACTION, GAME_GET_READY_PAUSED},
    {GAME_GET_READY_PAUSED, GET_READY_END_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_LOADED_PAUSED},
    {GAME_GET_READY_PAUSED, MENU_CLOSED_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_GET_READY},
    {GAME_GET_READY_PAUSED, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
    {GAME_LOADED, DRAW_GAME_EVENT, ALWAYS_CONDITION, DRAW_ACTION, GAME_LOADED},
    {GAME_LOADED, TICK_EVENT, ALWAYS_CONDITION, TICK_ACTION, GAME_LOADED},
    {GAME_LOADED, TRIGGER_EVENT, TRIGGER_DOWN_CONDITION, FIRE_ACTION, GAME_RELOADING},
    {GAME_LOADED, MENU_OPENED_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_LOADED_PAUSED},
    {GAME_LOADED, SHIELD_COLLAPSED_EVENT, ALWAYS_CONDITION, GAME_OVER_ACTION, GAME_OVER},
    {GAME_LOADED, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
    {GAME_LOADED_PAUSED, DRAW_GAME_EVENT, ALWAYS_CONDITION, DRAW_ACTION, GAME_LOADED_PAUSED},
    {GAME_LOADED_PAUSED, MENU_CLOSED_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_LOADED},
    {GAME_LOADED_PAUSED, SHIELD_COLLAPSED_EVENT, ALWAYS_CONDITION, GAME_OVER_ACTION, GAME_OVER_PAUSED},
    {GAME_LOADED_PAUSED, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
    {GAME_RELOADING, DRAW_GAME_EVENT, ALWAYS_CONDITION, DRAW_ACTION, GAME_RELOADING},
    {GAME_RELOADING, TICK_EVENT, ALWAYS_CONDITION, TICK_ACTION, GAME_RELOADING},
    {GAME_RELOADING, TRIGGER_EVENT, GUN_LOADED_CONDITION, RELOAD_ACTION, GAME_LOADED},
    {GAME_RELOADING, MENU_OPENED_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_RELOADING_PAUSED},
    {GAME_RELOADING, SHIELD_COLLAPSED_EVENT, ALWAYS_CONDITION, GAME_OVER_ACTION, GAME_OVER},
    {GAME_RELOADING, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
    {GAME_RELOADING_PAUSED, DRAW_GAME_EVENT, ALWAYS_CONDITION, DRAW_ACTION, GAME_RELOADING_PAUSED},
    {GAME_RELOADING_PAUSED, MENU_CLOSED_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_RELOADING},
    {GAME_RELOADING_PAUSED, SHIELD_COLLAPSED_EVENT, ALWAYS_CONDITION, GAME_OVER_ACTION, GAME_OVER_PAUSED},
    {GAME_RELOADING_PAUSED, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
    {GAME_OVER, DRAW_GAME_EVENT, ALWAYS_CONDITION, DRAW_ACTION, GAME_OVER},
    {GAME_OVER, TICK_EVENT, ALWAYS_CONDITION, TICK_ACTION, GAME_OVER},
    {GAME_OVER, MENU_OPENED_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_OVER_PAUSED},
    {GAME_OVER, GAME_OVER_END_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_IDLE},
    {GAME_OVER, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
    {GAME_OVER_PAUSED, DRAW_GAME_EVENT, ALWAYS_CONDITION, DRAW_ACTION, GAME_OVER_PAUSED},
    {GAME_OVER_PAUSED, MENU_CLOSED_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_OVER},
    {GAME_OVER_PAUSED, GAME_OVER_END_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_IDLE},
    {GAME_OVER_PAUSED, QUIT_EVENT, ALWAYS_CONDITION, NO_ACTION, GAME_FINAL},
};

const int gameEventIDs[] = {NO_EVENT,          TICK_EVENT,         TRIGGER_EVENT,         SHIELD_COLLAPSED_EVENT,
                            QUIT_EVENT,        DRAW_GAME_EVENT,    MENU_OPENED_EVENT,     MENU_CLOSED_EVENT,
                            START_GAME_EVENT,  STOP_GAME_EVENT,    GET_READY_BEGIN_EVENT, GET_READY_END_EVENT,
                            GAME_OVER_BEGIN_EVENT, GAME_OVER_END_EVENT};

// The open loops run from 1 to these counts, so the IDs must have no gaps and each count must
// equal its highest ID. A state 11 would be missing from fStateMap until STATE_COUNT is raised.
constexpr int CONDITION_COUNT = 5;
constexpr int ACTION_COUNT = 8;
constexpr int STATE_COUNT = 10;

// Each set and its map hold the same pointers: the sets go to createMachineType, the maps find an
// object by ID. Conditions, actions and states are released by the close functions; events come
// from eventByID.
ECAEventSet fEventSet;
ECAConditionSet fConditionSet;
std::map<int, MKWGameCondition*> fConditionMap;
ECAActionSet fActionSet;
std::map<int, MKWGameAction*> fActionMap;
ECAStateSet fStateSet;
std::map<int, ECAState*> fStateMap;
std::vector<ECATransition> fTransitions;
ECAMachineType* fMachineType = nullptr;

// Uses find, because operator[] would add a null entry for an unknown ID and upset the size
// comparison in the invariants.
template <class Map>
typename Map::mapped_type entryOf(const Map& map, int id)
{
    const auto entry = map.find(id);
    DBG_ASSERT(entry != map.end());
    return entry->second;
}
} // namespace

MKWGameMachine::MKWGameMachine(ECAMachineType* type) : ECAMachine(type)
{
    DBG_ASSERT(invariant());
}

MKWGameMachine::~MKWGameMachine() noexcept(false)
{
    DBG_ASSERT(invariant());
}

ECAClonable* MKWGameMachine::clone() const
{
    return new MKWGameMachine(type());
}

MKWGameCondition::MKWGameCondition(int conditionID) : mConditionID(conditionID)
{
}

MKWGameCondition::~MKWGameCondition() noexcept(false)
{
    mConditionID = 0;
}

// Ignores the machine and reads the global game state at the time of the call, so one object can
// serve every row that names its ID.
bool MKWGameCondition::operator()(ECAMachine&)
{
    switch (mConditionID)
    {
    case ALWAYS_CONDITION:
        return true;
    case TRIGGER_DOWN_CONDITION:
        return mouseButtonIsDown(1);
    case TRIGGER_UP_CONDITION:
        return !mouseButtonIsDown(1);
    case GUN_LOADED_CONDITION:
        // Equality counts as loaded: with a reload time of 12.5 the gun is ready at game time 12.5
        // exactly.
        return reloadTime() <= gameTime();
    case SHIELD_COLLAPSED_CONDITION:
        DBG_ASSERT(shieldIsInitialized());
        return shield().circle().radius() <= shieldCollapseRadius;
    default:
        DBG_ERROR("Unknown conditionID");
    }
}

ECAClonable* MKWGameCondition::clone() const
{
    return createGameCondition(mConditionID);
}

MKWGameAction::MKWGameAction(int actionID) : mActionID(actionID)
{
}

MKWGameAction::~MKWGameAction() noexcept(false)
{
    mActionID = 0;
}

void MKWGameAction::operator()(ECAMachine&)
{
    switch (mActionID)
    {
    case NO_ACTION:
        break;
    case TICK_ACTION:
        tickAction();
        break;
    case DRAW_ACTION:
        drawGame();
        break;
    case RESET_ACTION:
        resetGame();
        break;
    case FIRE_ACTION:
        fireGun();
        break;
    case RELOAD_ACTION:
        reloadGun();
        break;
    case START_ACTION:
        // The reset comes first, so that it cannot undo what showGetReady sets up.
        resetGame();
        showGetReady();
        break;
    case GAME_OVER_ACTION:
        showGameOver();
        break;
    default:
        DBG_ERROR("Unknown action ID.");
    }
}

ECAClonable* MKWGameAction::clone() const
{
    return createGameAction(mActionID);
}

// A failed allocation gives null and meets the assertion instead of throwing std::bad_alloc. An
// unknown ID is noticed only when the condition is evaluated.
MKWGameCondition* createGameCondition(int conditionID)
{
    MKWGameCondition* gameCondition = new (std::nothrow) MKWGameCondition(conditionID);
    DBG_ASSERT(gameCondition);
    return gameCondition;
}

MKWGameAction* createGameAction(int actionID)
{
    MKWGameAction* gameAction = new (std::nothrow) MKWGameAction(actionID);
    DBG_ASSERT(gameAction);
    return gameAction;
}

// Doubles as the open flag: an empty set makes it false, which the open function requires on entry
// and the close function on exit. Unequal sizes mean an object is missing from one container.
bool gameConditionsInvariant()
{
    return !fConditionSet.empty() && fConditionSet.size() == fConditionMap.size();
}

bool gameActionsInvariant()
{
    return !fActionSet.empty() && fActionSet.size() == fActionMap.size();
}

bool gameStatesInvariant()
{
    return !fStateSet.empty() && fStateSet.size() == fStateMap.size();
}

bool gameMachineTypeInvariant()
{
    return fMachineType != nullptr;
}

void openGameEvents()
{
    for (int id : gameEventIDs)
        fEventSet.insert(eventByID(id));
}

void openGameConditions()
{
    DBG_ASSERT(!gameConditionsInvariant());
    for (int id = 1; id <= CONDITION_COUNT; ++id)
    {
        MKWGameCondition* condition = createGameCondition(id);
        fConditionSet.insert(condition);
        fConditionMap[id] = condition;
    }
    DBG_ASSERT(gameConditionsInvariant());
}

void openGameActions()
{
    DBG_ASSERT(!gameActionsInvariant());
    for (int id = 1; id <= ACTION_COUNT; ++id)
    {
        MKWGameAction* action = createGameAction(id);
        fActionSet.insert(action);
        fActionMap[id] = action;
    }
    DBG_ASSERT(gameActionsInvariant());
}

void openGameStates()
{
    DBG_ASSERT(!gameStatesInvariant());
    for (int id = 1; id <= STATE_COUNT; ++id)
    {
        // All ten states are built alike, with null actions and a null process; they differ only
        // by their ID and their rows in the table.
        ECAState* state = createState(&nullAction(), &nullAction(), &nullProcess(), 0.0);
        fStateSet.insert(state);
        fStateMap[id] = state;
    }
    DBG_ASSERT(gameStatesInvariant());
}

// Needs the events, conditions, actions and states open, since it looks them up by ID. The row
// that fires the gun becomes a transition from state 4 to state 8 with condition 2 and action 5.
void openGameTransitions()
{
    for (const TransitionRow& row : transitionTable)
        fTransitions.emplace_back(entryOf(fStateMap, row.from), eventByID(row.event),
                                  entryOf(fConditionMap, row.condition), entryOf(fActionMap, row.action),
                                  entryOf(fStateMap, row.to));
}

// The type receives the filled sets first and then the transitions, whose states, conditions and
// actions are members of those sets.
void openGameMachineType()
{
    DBG_ASSERT(!gameMachineTypeInvariant());
    fMachineType = createMachineType(fStateSet, fEventSet, fConditionSet, fActionSet, entryOf(fStateMap, GAME_IDLE),
                                     entryOf(fStateMap, GAME_FINAL));
    DBG_ASSERT(0 < TRANSITION_COUNT);
    for (const ECATransition& transition : fTransitions)
        fMachineType->addTransition(transition);
    DBG_ASSERT(gameMachineTypeInvariant());
}

// The prototype is a local that dies on return; gameMachine finds the running machine through the
// type's own list.
void startGameMachine()
{
    const MKWGameMachine prototype(fMachineType);
    startMachine(prototype);
}

void closeGameMachineType()
{
    DBG_ASSERT(gameMachineTypeInvariant());
    destroyMachineType(fMachineType);
    fMachineType = nullptr;
}

void closeGameTransitions()
{
    fTransitions.clear();
}

void closeGameStates()
{
    DBG_ASSERT(gameStatesInvariant());
    while (!fStateSet.empty())
    {
        // Taking begin() afresh on each pass means that no iterator is used after its element has
        // been erased.
        destroyState(*fStateSet.begin());
        fStateSet.erase(fStateSet.begin());
    }
    fStateMap.clear();
    DBG_ASSERT(!gameStatesInvariant());
}

void closeGameActions()
{
    DBG_ASSERT(gameActionsInvariant());
    // The map alone is walked: the set holds the same pointers, and deleting through both would
    // free each action twice.
    for (const auto& entry : fActionMap)
        delete entry.second;
    fActionMap.clear();
    fActionSet.clear();
    DBG_ASSERT(!gameActionsInvariant());
}

void closeGameConditions()
{
    DBG_ASSERT(gameConditionsInvariant());
    for (const auto& entry : fConditionMap)
        delete entry.second;
    fConditionMap.clear();
    fConditionSet.clear();
    DBG_ASSERT(!gameConditionsInvariant());
}

// Only forgets the events, which were obtained from eventByID and not created here.
void closeGameEvents()
{
    fEventSet.clear();
}

ECAState* gameState(int stateID)
{
    return entryOf(fStateMap, stateID);
}

// Null means that the type is not open or has no machine left. Otherwise the first machine is
// returned, which suffices while only one is started.
ECAMachine* gameMachine()
{
    if (!fMachineType || fMachineType->machines().empty())
        return nullptr;
    return *fMachineType->machines().begin();
}
