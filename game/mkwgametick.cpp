/*
 * Runs one tick of the play field between the begin and end of the tick timer. The mouse position
 * is clamped to the space first, because the cursor, the laser and the aim angle derive from it.
 * Physics then advances, and its contact pairs go to the game's handlers before labels,
 * explosions, the shield, pills, bullets and blobs are updated. The angle computed at the start is
 * reused near the end for the shield circle and the clip.
 */
#include "game/mkwgametick.h"

#include "game/mkwgameactions.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameclip.h"
#include "game/mkwgameclock.h"
#include "game/mkwgamecontacts.h"
#include "game/mkwgameexplosions.h"
#include "game/mkwgamefield.h"
#include "game/mkwgamelabels.h"
#include "game/mkwgameobjects.h"
#include "game/mkwgamevisuals.h"
#include "game/mkwinput.h"
#include "game/mkwtimer.h"
#include "foundation/dbgexception.h"
#include "graphics/pxttransform.h"
#include "core/kor.h"
#include "physics/kinshape.h"
#include "physics/kinsystem.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double physicsStep = 0.01;

MKWGameObject& objectOf(const KINShape* shape)
{
    // static_cast checks nothing here, so a shape's client data must be its MKWGameObject.
    return *static_cast<MKWGameObject*>(shape->clientData());
}

float clamped(float value, float low, float high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
} // namespace

int physicsStepCount(double frameTime)
{
    // Adding 0.5 before the cast rounds to the nearest count: 0.016 s gives 2.1 and so 2 steps. A
    // frame of 0.004 s gives 0.9, cut to 0, and is raised to 1 so that the physics still moves.
    const int n = static_cast<int>(frameTime / physicsStep + 0.5);
    return n == 0 ? 1 : n;
}

void tickGame()
{
    tickTimer()->begin();
    const double t = gameTime();
    const double dt = frameTime();
    updateScoreLabel();

    const PXTVector m = mousePosition();
    setMousePosition(PXTVector(clamped(m.x(), -800.0f, 800.0f), clamped(m.y(), -600.0f, 600.0f)));
    const PXTVector p = mousePosition();
    const double angle = std::atan2(static_cast<double>(p.y()), static_cast<double>(p.x()));
    colorCursor(clip().front()->colorID);
    placeCursor(p);
    aimLaser(PXTVector(0.0f, 0.0f), p);

    KINSystem* system = physics();
    // Contacts stay locked while the handlers run, because both loops read the system's own
    // vectors by reference.
    system->lockContacts();
    system->advance(dt, physicsStepCount(dt));
    const std::vector<KINShapePair>& collisions = system->collisions();
    const std::size_t collisionCount = collisions.size();
    for (std::size_t i = 0; i < collisionCount; ++i)
        handleBounce(objectOf(collisions[i].first()), objectOf(collisions[i].second()));
    const std::vector<KINShapePair>& overlaps = system->overlaps();
    const std::size_t overlapCount = overlaps.size();
    for (std::size_t i = 0; i < overlapCount; ++i)
        handleOverlap(objectOf(overlaps[i].first()), objectOf(overlaps[i].second()));
    system->unlockContacts();

    // The count is taken before the loop, so labels appended by a tick wait for the next one.
    const std::size_t labelCount = labels().size();
    for (std::size_t i = 0; i < labelCount; ++i)
        labels()[i]->tick(t, dt);
    purgeLabels();
    setGravity(t);
    const std::size_t explosionCount = explosions().size();
    for (std::size_t i = 0; i < explosionCount; ++i)
        explosions()[i]->tick(t, dt);

    DBG_ASSERT(shieldIsInitialized());
    MKWCircle& circle = shield().circle();
    circle.setAngle(static_cast<float>(angle));
    circle.updateRotation();
    shield().updateShield(t, dt);

    updatePills(t, dt);
    tickBullets(t, dt);
    setRotation(graphicsLibrary(), clipRotation(), static_cast<float>(angle));
    updateBlobs(t, dt);
    updateGameClock();
    tickTimer()->end();
}
