/*
 * Builds and tears down the play field in a fixed order: visuals, clock, physics, shield, timers
 * and clip first, then the parts of the state machine, whose one machine starts last. closeGame
 * takes the machine's parts down first and the field after them. fGameIsOpen makes the two calls
 * alternate, as a second open or close in a row fails its assertion.
 */
#include "game/mkwgame.h"

#include "foundation/dbgexception.h"
#include "game/mkwgameactions.h"
#include "game/mkwgameclip.h"
#include "game/mkwgameclock.h"
#include "game/mkwgameexplosions.h"
#include "game/mkwgamefield.h"
#include "game/mkwgamelabels.h"
#include "game/mkwgamemachine.h"
#include "game/mkwgameobjects.h"
#include "game/mkwgamevisuals.h"

namespace
{
bool fGameIsOpen = false;

bool gameInvariant()
{
    return fGameIsOpen;
}
} // namespace

void openGame()
{
    DBG_ASSERT(!gameInvariant());
    openExplosionModels();
    openScenery();
    openScoreLabel();
    openCursor();
    openLaser();
    openGun();
    openGameClock();
    openPhysics();
    openGravity();
    openShield();
    DBG_ASSERT(!pillsInvariant());
    // The clock must already be open, since the timer is created with its time. The assertions on
    // both sides show that pillsInvariant starts to hold through this call.
    createGameTimer(gameTime());
    DBG_ASSERT(pillsInvariant());
    DBG_ASSERT(bulletsInvariant());
    openClip();
    openGameEvents();
    openGameTimers();
    openGameConditions();
    openGameActions();
    openGameStates();
    openGameTransitions();
    openGameMachineType();
    startGameMachine();
    fGameIsOpen = true;
}

void closeGame()
{
    DBG_ASSERT(gameInvariant());
    closeGameMachineType();
    closeGameTransitions();
    closeGameStates();
    closeGameActions();
    closeGameConditions();
    closeGameTimers();
    closeGameEvents();
    clearBlobs();
    closeClip();
    DBG_ASSERT(bulletsInvariant());
    clearBullets();
    DBG_ASSERT(pillsInvariant());
    deleteGameTimer();
    clearPills();
    DBG_ASSERT(!pillsInvariant());
    closeShield();
    clearExplosions();
    closeGravity();
    clearLabels();
    closePhysics();
    closeGameClock();
    closeGun();
    closeLaser();
    closeCursor();
    closeScoreLabel();
    closeScenery();
    closeExplosionModels();
    fGameIsOpen = false;
}
