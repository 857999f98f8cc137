#pragma once

// The play-field machine: its conditions, actions, states and the table of its transitions.

#include "machines/eca.h"

constexpr int ALWAYS_CONDITION = 1;
constexpr int TRIGGER_DOWN_CONDITION = 2;
constexpr int TRIGGER_UP_CONDITION = 3;
constexpr int GUN_LOADED_CONDITION = 4;
constexpr int SHIELD_COLLAPSED_CONDITION = 5;

constexpr int NO_ACTION = 1;
constexpr int TICK_ACTION = 2;
constexpr int DRAW_ACTION = 3;
constexpr int RESET_ACTION = 4;
constexpr int FIRE_ACTION = 5;
constexpr int RELOAD_ACTION = 6;
constexpr int START_ACTION = 7;
constexpr int GAME_OVER_ACTION = 8;

constexpr int GAME_IDLE = 1;
constexpr int GAME_GET_READY = 2;
constexpr int GAME_GET_READY_PAUSED = 3;
constexpr int GAME_LOADED = 4;
constexpr int GAME_LOADED_PAUSED = 5;
constexpr int GAME_OVER = 6;
constexpr int GAME_OVER_PAUSED = 7;
constexpr int GAME_RELOADING = 8;
constexpr int GAME_RELOADING_PAUSED = 9;
constexpr int GAME_FINAL = 10;

constexpr int TRANSITION_COUNT = 40;

class MKWGameMachine : public ECAMachine
{
public:
    explicit MKWGameMachine(ECAMachineType* type);
    ~MKWGameMachine() noexcept(false) override;

    ECAClonable* clone() const override;
};

class MKWGameCondition : public ECACondition
{
public:
    explicit MKWGameCondition(int conditionID);
    ~MKWGameCondition() noexcept(false) override;

    bool operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    int mConditionID;
};

class MKWGameAction : public ECAAction
{
public:
    explicit MKWGameAction(int actionID);
    ~MKWGameAction() noexcept(false) override;

    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    int mActionID;
};

MKWGameCondition* createGameCondition(int conditionID);
MKWGameAction* createGameAction(int actionID);

// The parts of the machine type, opened in this order.
void openGameEvents();
void openGameConditions();
void openGameActions();
void openGameStates();
void openGameTransitions();
void openGameMachineType();
// Starts one machine in GAME_IDLE.
void startGameMachine();

// The machine must have been collected first.
void closeGameMachineType();
void closeGameTransitions();
void closeGameStates();
void closeGameActions();
void closeGameConditions();
void closeGameEvents();

bool gameConditionsInvariant();
bool gameActionsInvariant();
bool gameStatesInvariant();
bool gameMachineTypeInvariant();

// The state of an ID 1 to 10, while the machine is open.
ECAState* gameState(int stateID);
// The running machine; none once it has been collected in GAME_FINAL.
ECAMachine* gameMachine();
