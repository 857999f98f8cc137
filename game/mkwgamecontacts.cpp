/*
 * Decides what happens when two objects of the play field touch. handleBounce takes the pairs that
 * collide as solid bodies and handleOverlap those of the shield with a blob, bullet or pill; a
 * pair sent to the wrong one raises an error. Both ignore pairs with a dead member, sort the pair
 * by kind and pass it to a small function that plays samples, kills, splits blobs, awards points
 * or moves the shield's target. Killed objects stay in their lists until the sweeps that follow
 * the tick, which lets the code read them after their death.
 */
#include "game/mkwgamecontacts.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameexplosions.h"
#include "game/mkwgamefield.h"
#include "game/mkwgamelabels.h"
#include "game/mkwgameobjects.h"
#include "game/mkwscorecounter.h"
#include "game/mkwsound.h"
#include "physics/kinshape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

namespace
{
// 45 degrees: velocities that point closer together than this make no sound.
const double audibleBounceAngle = PI * 0.25;
// Compared with the product of two speeds, not with a single speed.
constexpr double smallSpeed = 1e-5;

constexpr int PILL_PILL_BOUNCE_SAMPLE = 1;
constexpr int PILL_BLOB_BOUNCE_SAMPLE = 2;
constexpr int BLOB_BLOB_BOUNCE_SAMPLE = 3;
constexpr int PILL_EXPLOSION_SAMPLE = 4;
constexpr int BULLET_EXPLOSION_SAMPLE = 5;
constexpr int BLOB_EXPLOSION_SAMPLE = 6;
constexpr int RED_PILL_SAMPLE = 7;
constexpr int GREEN_PILL_SAMPLE = 8;
constexpr int YELLOW_PILL_SAMPLE = 9;

void checkObjectIDs(const MKWGameObject& a, const MKWGameObject& b)
{
    for (const MKWGameObject* object : {&a, &b})
    {
        // The range test needs the shield to have the lowest object ID and the pill the highest.
        if (object->objectID() < SHIELD_OBJECT || PILL_OBJECT < object->objectID())
            DBG_ERROR("Unknown object ID.");
    }
}

bool isKind(const MKWGameObject& object, int objectID)
{
    return object.objectID() == objectID;
}

// The object of kind first in the pair, then the other, when the pair holds both kinds.
bool orderPair(MKWGameObject& a, MKWGameObject& b, int first, int second, MKWGameObject*& x, MKWGameObject*& y)
{
    // The physics may report a pair in either order, so both are tried. x and y stay untouched
    // when neither fits.
    if (isKind(a, first) && isKind(b, second))
    {
        x = &a;
        y = &b;
        return true;
    }
    if (isKind(b, first) && isKind(a, second))
    {
        x = &b;
        y = &a;
        return true;
    }
    return false;
}

void kill(MKWGameObject& object)
{
    // The explosion is made from the object's shape, size and colour. Callers go on to read such
    // values after the kill, so object.kill() must leave them in place.
    explode(object);
    object.kill();
}

void bulletHitsBlob(MKWGameObject& bullet, MKWBlob& blob)
{
    playSampleByID(BULLET_EXPLOSION_SAMPLE);
    kill(bullet);
    // A bullet of another colour is lost without harm to the blob.
    if (bullet.colorID() == blob.colorID())
        burstBlob(blob);
}

void bulletHitsPill(MKWPill& pill, MKWGameObject& bullet)
{
    // The effect comes before the kills, so the pill is still alive while its points or its change
    // of speed are applied.
    applyPillEffect(pill, bullet);
    kill(pill);
    kill(bullet);
    switch (pill.colorID())
    {
    case MKWColorIDs::RED:
        playSampleByID(RED_PILL_SAMPLE);
        break;
    case MKWColorIDs::GREEN:
        playSampleByID(GREEN_PILL_SAMPLE);
        break;
    case MKWColorIDs::YELLOW:
        playSampleByID(YELLOW_PILL_SAMPLE);
        break;
    // Pills of other colours have no sample of their own and play just the two explosions below.
    default:
        break;
    }
    playSampleByID(PILL_EXPLOSION_SAMPLE);
    playSampleByID(BULLET_EXPLOSION_SAMPLE);
}

// The shield takes part in overlaps only, so a bounce with it is an error. The default case means
// a pill, because checkObjectIDs has already turned away unknown IDs.
const char* shieldBounceError(const MKWGameObject& other)
{
    switch (other.objectID())
    {
    case SHIELD_OBJECT:
        return "Shield bounces against itself.";
    case BLOB_OBJECT:
        return "Blob bounces against non solid shield.";
    case BULLET_OBJECT:
        return "Bullet bounces against non solid shield.";
    default:
        return "Pill bounces against non solid shield.";
    }
}

// Unlike burstBlob, this awards no points: the blob got through and costs the shield 20, 40 or 60
// of its target, depending on size.
void blobReachesShield(MKWBlob& blob)
{
    splitBlob(blob);
    kill(blob);
    playSampleByID(BLOB_EXPLOSION_SAMPLE);
    float delta = 0.0f;
    switch (blob.sizeID())
    {
    case MKWSizeIDs::SMALL_SIZE:
        delta = -20.0f;
        break;
    case MKWSizeIDs::MEDIUM_SIZE:
        delta = -40.0f;
        break;
    case MKWSizeIDs::LARGE_SIZE:
        delta = -60.0f;
        break;
    default:
        DBG_ERROR("Unknown size ID.");
    }
    DBG_ASSERT(shieldIsInitialized());
    shield().changeShieldTarget(delta);
}

void bulletMeetsShield(MKWGameObject& bullet)
{
    // A positive dot product means that the bullet is moving away from the origin, so shots from
    // the gun pass outwards. At (100, 0) a velocity of (1000, 0) gives 100000 and the bullet
    // lives; with (-1000, 0) the product is negative and it is destroyed.
    if (bullet.shape()->position().dot(bullet.shape()->velocity()) > 0.0)
        return;
    kill(bullet);
    playSampleByID(BULLET_EXPLOSION_SAMPLE);
}

void pillReachesShield(MKWGameObject& pill)
{
    kill(pill);
    playSampleByID(PILL_EXPLOSION_SAMPLE);
}

const char* overlapError(const MKWGameObject& a, const MKWGameObject& b)
{
    // Sorting the two IDs leaves one case per pair. The tests below rely on blob, bullet and pill
    // having rising IDs.
    const int low = std::min(a.objectID(), b.objectID());
    const int high = std::max(a.objectID(), b.objectID());
    if (low == high)
    {
        switch (low)
        {
        case SHIELD_OBJECT:
            return "Shield overlaps itself.";
        case BLOB_OBJECT:
            return "Two blobs overlap.";
        case BULLET_OBJECT:
            return "Two bullets overlap.";
        default:
            return "Two pills overlap.";
        }
    }
    if (low == BLOB_OBJECT && high == BULLET_OBJECT)
        return "A bullet and a blob overlaps..";
    if (low == BLOB_OBJECT)
        return "Pill and blob overlap.";
    return "Pill and bullet overlap.";
}

void changeShieldTargetBy(float delta)
{
    DBG_ASSERT(shieldIsInitialized());
    shield().changeShieldTarget(delta);
}

void scaleAllVelocities(double factor)
{
    // Bullets and the shield are left out.
    scalePillVelocities(factor);
    scaleBlobVelocities(factor);
}
} // namespace

void handleBounce(MKWGameObject& a, MKWGameObject& b)
{
    // One object can be in several contacts of a tick. After the first has killed it the others
    // must not explode it or score for it again.
    if (!a.alive() || !b.alive())
        return;
    checkObjectIDs(a, b);
    if (isKind(a, SHIELD_OBJECT))
        DBG_ERROR(shieldBounceError(b));
    if (isKind(b, SHIELD_OBJECT))
        DBG_ERROR(shieldBounceError(a));

    // orderPair fills these with the kinds in the order asked for. The casts to MKWBlob and
    // MKWPill further down are valid only because of that order.
    MKWGameObject* x = nullptr;
    MKWGameObject* y = nullptr;
    if (isKind(a, PILL_OBJECT) && isKind(b, PILL_OBJECT))
    {
        if (bounceIsAudible(a, b))
            playSampleByID(PILL_PILL_BOUNCE_SAMPLE);
    }
    else if (isKind(a, BLOB_OBJECT) && isKind(b, BLOB_OBJECT))
    {
        if (bounceIsAudible(a, b))
            playSampleByID(BLOB_BLOB_BOUNCE_SAMPLE);
    }
    else if (isKind(a, BULLET_OBJECT) && isKind(b, BULLET_OBJECT))
    {
        kill(a);
        kill(b);
        playSampleByID(BULLET_EXPLOSION_SAMPLE);
    }
    else if (orderPair(a, b, PILL_OBJECT, BLOB_OBJECT, x, y))
    {
        if (bounceIsAudible(*x, *y))
            playSampleByID(PILL_BLOB_BOUNCE_SAMPLE);
    }
    else if (orderPair(a, b, BULLET_OBJECT, BLOB_OBJECT, x, y))
        bulletHitsBlob(*x, static_cast<MKWBlob&>(*y));
    else if (orderPair(a, b, PILL_OBJECT, BULLET_OBJECT, x, y))
        bulletHitsPill(static_cast<MKWPill&>(*x), *y);
}

void handleOverlap(MKWGameObject& a, MKWGameObject& b)
{
    if (!a.alive() || !b.alive())
        return;
    checkObjectIDs(a, b);
    MKWGameObject* s = nullptr;
    MKWGameObject* other = nullptr;
    // The tries stop at the first match, after which s is the shield and other its partner. If all
    // three fail, the pair has no business overlapping.
    if (!orderPair(a, b, SHIELD_OBJECT, BLOB_OBJECT, s, other) &&
        !orderPair(a, b, SHIELD_OBJECT, BULLET_OBJECT, s, other) &&
        !orderPair(a, b, SHIELD_OBJECT, PILL_OBJECT, s, other))
        DBG_ERROR(overlapError(a, b));

    switch (other->objectID())
    {
    case BLOB_OBJECT:
        blobReachesShield(static_cast<MKWBlob&>(*other));
        break;
    case BULLET_OBJECT:
        bulletMeetsShield(*other);
        break;
    default:
        pillReachesShield(*other);
        break;
    }
}

void explode(const MKWGameObject& object)
{
    const KINShape& shape = *object.shape();
    // The explosion gets the values it needs instead of the object, so it can outlast the sweep
    // that removes the object.
    MKWExplosion* explosion =
        new (std::nothrow) MKWExplosion(toPXTVector(shape.position()), shape.radius(), 200.0, object.sizeID(),
                                        object.colorID(), 1.0, eventByID(NO_EVENT), eventByID(NO_EVENT));
    DBG_ASSERT(explosion);
    explosions().push_back(explosion);
}

bool bounceIsAudible(const MKWGameObject& a, const MKWGameObject& b)
{
    const KINVector& va = a.shape()->velocity();
    const KINVector& vb = b.shape()->velocity();
    const double product = va.length() * vb.length();
    // Objects at rest have no direction to compare, and the division below would fail for a
    // product of 0.
    if (product < smallSpeed)
        return false;
    // The angle between the velocities: 0 for the same direction, which is silent, and PI for
    // opposite ones, which is heard.
    const double angle = std::acos(va.dot(vb) / product);
    return angle >= audibleBounceAngle;
}

void burstBlob(MKWBlob& blob)
{
    playSampleByID(BLOB_EXPLOSION_SAMPLE);
    splitBlob(blob);
    kill(blob);
    // Size, position and velocity are read from the blob after its death, which works because it
    // is still in memory.
    awardPoints(blob, blobPoints(blob));
}

void burstAllBlobs()
{
    // The halves of these splits join the list but not the copy; blobs killed earlier in the tick
    // are left as they are.
    const std::vector<MKWBlob*> copy = blobs();
    for (MKWBlob* blob : copy)
    {
        if (blob->alive())
            burstBlob(*blob);
    }
}

void applyPillEffect(MKWPill& pill, MKWGameObject&)
{
    // IDs from 1 to 64 are valid. From 2 to 16 the award rises by 1000 each, so 5 gives 4000 and
    // 16 gives 15000; 42 to 56 take away the same amounts, so 45 costs 4000. A factor of -1.0
    // turns pills and blobs round at equal speed. Valid IDs without a branch, such as 19 or 64, do
    // nothing.
    const int effectID = pill.effectID();
    if (effectID == 1)
        awardPoints(pill, 100);
    else if (2 <= effectID && effectID <= 16)
        awardPoints(pill, 1000 * (effectID - 1));
    else if (effectID == 17)
        changeShieldTargetBy(50.0f);
    else if (effectID == 18)
        scaleAllVelocities(0.25);
    else if (effectID == 25)
        scaleAllVelocities(-1.0);
    else if (effectID == 26)
        burstAllBlobs();
    else if (effectID == 41)
        awardPoints(pill, -100);
    else if (42 <= effectID && effectID <= 56)
        awardPoints(pill, -(1000 * (effectID - 41)));
    else if (effectID == 57)
        changeShieldTargetBy(-50.0f);
    else if (effectID == 58)
        scaleAllVelocities(1.75);
    else if (effectID < 1 || 64 < effectID)
        DBG_ERROR("Unknown effect ID.");
}

void awardPoints(const MKWGameObject& object, int points)
{
    // Negative points are passed on as they are, and the label shows them with their sign.
    scoreCounter().add(points);
    showPointsLabel(toPXTVector(object.shape()->position()), toPXTVector(object.shape()->velocity()), points);
}

void showPointsLabel(const PXTVector& position, const PXTVector& velocity, int points)
{
    // A random spin in either direction, so labels that appear together turn differently.
    const float angularSpeed = static_cast<float>(randomTool()->uniformReal(-2.0, 2.0));
    addLabel(pointsText(points), pointsColor(points), 2.0, eventByID(NO_EVENT), eventByID(NO_EVENT), position, 1.0f,
             0.0f, velocity, 0.1f, angularSpeed);
}

int blobPoints(const MKWBlob& blob)
{
    switch (blob.sizeID())
    {
    case MKWSizeIDs::SMALL_SIZE:
        return 100;
    case MKWSizeIDs::MEDIUM_SIZE:
        return 500;
    case MKWSizeIDs::LARGE_SIZE:
        return 1000;
    default:
        DBG_ERROR("Unknown size ID.");
    }
}

std::string pointsText(int points)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the final zero, so 16 are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    return text;
}

PXTColor pointsColor(int points)
{
    // Zero points share the colour of a loss.
    return PXTColor(points > 0 ? 0x8000FF00u : 0x80FF0000u);
}
