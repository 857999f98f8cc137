/*
 * Does the work behind the play field's actions: drawing a frame, advancing and sweeping the
 * field, resetting it, and firing and reloading the gun. The functions share the clip, the object
 * lists and the game clock with the other modules; only the reload time and two timers are kept
 * here. openGameTimers must run before drawGame, which uses its timer without a check.
 */
#include "game/mkwgameactions.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameclip.h"
#include "game/mkwgameclock.h"
#include "game/mkwgameexplosions.h"
#include "game/mkwgamefield.h"
#include "game/mkwgamelabels.h"
#include "game/mkwgameobjects.h"
#include "game/mkwgametick.h"
#include "game/mkwgamevisuals.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwscorecounter.h"
#include "game/mkwsound.h"
#include "game/mkwtimer.h"
#include "graphics/pxt.h"
#include "graphics/pxttransform.h"

#include <cmath>

namespace
{
constexpr int FIRE_GUN_SAMPLE = 10;
constexpr int RELOAD_GUN_SAMPLE = 11;

double fReloadTime = 0.0;
MKWTimer* fDrawTimer = nullptr;
MKWTimer* fTickTimer = nullptr;

void showCentreLabel(const char* text, const PXTColor& color, int beginEventID, int endEventID)
{
    // Position, velocity and angular speed are all zero, so the label stays at the origin and does
    // not turn.
    addLabel(text, color, 3.0, eventByID(beginEventID), eventByID(endEventID), PXTVector(0.0f, 0.0f), 1.0f, 0.0f,
             PXTVector(0.0f, 0.0f), 1.0f, 0.0f);
}
} // namespace

void drawGame()
{
    fDrawTimer->begin();
    PXTLibrary* library = graphicsLibrary();
    library->beginFrame(space());
    drawScenery();
    for (MKWExplosion* explosion : explosions())
        explosion->draw();
    drawPills();
    drawBullets();
    drawBlobs();
    drawLaser();
    drawCursor();
    shield().circle().draw();
    drawClip();
    drawGun();
    drawLabels();
    drawScoreLabel();
    library->endFrame();
    fDrawTimer->end();
}

void tickAction()
{
    // The tick comes first, so objects that die in it are swept in the same action and are not
    // drawn in the next frame.
    tickGame();
    purgeExplosions();
    purgePills();
    purgeBullets();
    cullBullets();
    purgeBlobs();
    cullBlobs();
}

void resetGame()
{
    turnScenery();
    scoreCounter().reset();
    centerMouse();
    resetLaser();
    resetGameClock();
    clearLabels();
    setGravity(0.0);
    clearExplosions();
    DBG_ASSERT(shieldIsInitialized());
    MKWCircle& circle = shield().circle();
    circle.setAngle(initialShieldAngle);
    circle.updateRotation();
    // This sets the target as well, so the shield does not drift towards a target left over from
    // the last game.
    circle.setRadius(200.0f);
    clearPills();
    gameTimer()->time = 0.0;
    clearBullets();
    // refillClip only appends, so without this the new game would start with the old shells in
    // front of the two new ones.
    clearClip();
    refillClip();
    setRotation(graphicsLibrary(), clipRotation(), 0.0f);
    clearBlobs();
}

void fireGun()
{
    fReloadTime = gameTime() + reloadDelay;
    const PXTVector mouse = mousePosition();
    // The gun sits at the origin, so the mouse position is also the direction of fire. A mouse at
    // (3, 3) gives 45 degrees and a velocity of about (707, 707).
    const double angle = std::atan2(static_cast<double>(mouse.y()), static_cast<double>(mouse.x()));
    // The clip must hold a shell. Its colour is read before dropFrontShell deletes it.
    const int color = clip().front()->colorID;
    const KINVector velocity = KINVector(1000.0, 0.0).rotated(angle);
    bullets().push_back(createBullet(color, KINVector(0.0, 0.0), velocity));
    dropFrontShell();
    playSampleByID(FIRE_GUN_SAMPLE);
}

void reloadGun()
{
    const int candidate = nearestBlobColor();
    // Half of the reloads take a random colour and the other half the one found by
    // nearestBlobColor.
    const int color = randomTool()->chance(0.5) ? randomShellColor() : candidate;
    loadShell(color);
    playSampleByID(RELOAD_GUN_SAMPLE);
}

void showGetReady()
{
    showCentreLabel("Get ready", PXTColor(0x8000FF00u), GET_READY_BEGIN_EVENT, GET_READY_END_EVENT);
}

void showGameOver()
{
    showCentreLabel("Game over", PXTColor(0x80FF0000u), GAME_OVER_BEGIN_EVENT, GAME_OVER_END_EVENT);
}

double reloadTime()
{
    return fReloadTime;
}

void openGameTimers()
{
    fReloadTime = 0.0;
    fDrawTimer = openTimer("Draw game");
    fTickTimer = openTimer("Tick game");
}

void closeGameTimers()
{
    closeTimer(fDrawTimer);
    fDrawTimer = nullptr;
    closeTimer(fTickTimer);
    fTickTimer = nullptr;
}

MKWTimer* tickTimer()
{
    return fTickTimer;
}
