/*
 * Builds and moves the bodies of the play field in one shared physics system. Each object adds a
 * shape when built and removes it when deleted; for blobs, bullets and pills, tick copies the
 * shape's position into the transform that draw uses. The shield works the other way round: its
 * circle sets the radius and the shape follows. openPhysics has to run before gravity, shield or
 * any object is made, and all of these must be gone before closePhysics.
 */
#include "game/mkwgameobjects.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgamedraw.h"
#include "game/mkwgameids.h"
#include "game/mkwgraphics.h"
#include "graphics/pxt.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttransform.h"
#include "machines/eca.h"
#include "physics/kinforce.h"
#include "physics/kinlocker.h"
#include "physics/kinsphere.h"
#include "physics/kinsystem.h"

#include <cmath>
#include <new>

namespace
{
// With a growth of 0.0, setGravity gives the same pull at any time: at game time 600 the
// coefficient is -(15 + 0 * 600) = -15.
const double gravityStrength = 15.0;
const double gravityGrowth = 0.0;
const PXTColor shieldColor(0x80FF0000u);

KINSystem* fPhysics = nullptr;
KINVortex* fGravity = nullptr;
MKWShield* fShield = nullptr;

KINSphere spherePrototype(double radius, double mass, int solid, const KINVector& position, const KINVector& velocity)
{
    return KINSphere(radius, mass, solid, 0.0, position, velocity, KINVector(0.0, 0.0), 0.0, nullptr);
}

// Mass rises more slowly than size: a large blob has four times the radius of a small one, but
// only 6 / 4 = 1.5 times its mass.
double blobMass(int sizeID)
{
    switch (sizeID)
    {
    case MKWSizeIDs::SMALL_SIZE:
        return 4.0;
    case MKWSizeIDs::MEDIUM_SIZE:
        return 5.0;
    case MKWSizeIDs::LARGE_SIZE:
        return 6.0;
    default:
        DBG_ERROR("Unknown size ID.");
    }
}

// The 64 effects lie in rows of eight: 1 to 24 are green, 25 to 40 yellow, 41 to 64 red. Effect 25
// gives row 24 / 8 = 3, so yellow. MKWPill calls this before its base class is built, so the range
// check precedes the adding of a shape.
int pillColor(int effectID)
{
    if (effectID < 1 || 64 < effectID)
        DBG_ERROR("Unknown effect ID.");
    const int row = (effectID - 1) / 8;
    if (row <= 2)
        return MKWColorIDs::GREEN;
    if (row <= 4)
        return MKWColorIDs::YELLOW;
    return MKWColorIDs::RED;
}

void drawScaledSprite(PXTTransform* scaling, PXTTransform* translation, PXTSprite* sprite)
{
    // The order matters, as scaling and translation do not commute: scaling after the move would
    // scale the position too.
    drawTransformed({scaling, translation}, [sprite] { sprite->draw(); });
}
} // namespace

void openPhysics()
{
    DBG_ASSERT(!physicsIsInitialized());
    fPhysics = createSystem();
    DBG_ASSERT(physicsIsInitialized());
}

void closePhysics()
{
    DBG_ASSERT(physicsIsInitialized());
    destroySystem(fPhysics);
    fPhysics = nullptr;
}

bool physicsIsInitialized()
{
    return fPhysics != nullptr;
}

KINSystem* physics()
{
    return fPhysics;
}

bool isShellColor(int colorID)
{
    return MKWColorIDs::RED <= colorID && colorID <= MKWColorIDs::PURPLE;
}

PXTVector toPXTVector(const KINVector& v)
{
    return PXTVector(static_cast<float>(v.x()), static_cast<float>(v.y()));
}

MKWGameObject::MKWGameObject(const KINShape& prototype, int objectID, int sizeID, int colorID)
    : mAlive(true), mShape(nullptr), mObjectID(objectID), mSizeID(sizeID), mColorID(colorID)
{
    mShape = physics()->addShape(prototype);
    mShape->setClientData(this);
}

// Runs after the derived destructors, which may therefore still use shape().
MKWGameObject::~MKWGameObject() noexcept(false)
{
    physics()->removeShape(mShape);
    mShape = nullptr;
}

MKWShield::MKWShield(const KINShape& prototype)
    : MKWGameObject(prototype, SHIELD_OBJECT, MKWSizeIDs::LARGE_SIZE, MKWColorIDs::RED), mCircle(nullptr)
{
    // Keep the 200 equal to the sphere radius in openShield, or circle and shape differ until the
    // first updateShield.
    MKWCircle* circle = new (std::nothrow) MKWCircle(PXTVector(0.0f, 0.0f), 200.0f, initialShieldAngle, 50.0f, shieldColor);
    DBG_ASSERT(circle);
    mCircle = circle;
}

MKWShield::~MKWShield() noexcept(false)
{
    DBG_ASSERT(invariant());
    delete mCircle;
    mCircle = nullptr;
}

bool MKWShield::invariant() const
{
    return mCircle != nullptr;
}

void MKWShield::updateShield(double, double frameTime)
{
    MKWCircle& c = *mCircle;
    if (c.target() != c.radius())
    {
        const double step = c.rate() * frameTime;
        // Snapping to the target within one step keeps the radius from swinging around it and
        // makes the exact comparison above succeed. With a step of 5 and a target of 192, a radius
        // of 200 goes to 195 and then to 192.
        if (std::fabs(c.radius() - c.target()) < step)
            c.moveRadius(c.target());
        else if (c.radius() < c.target())
            c.moveRadius(static_cast<float>(c.radius() + step));
        else
            c.moveRadius(static_cast<float>(c.radius() - step));
        c.updateScaling();
    }
    shape()->setRadius(c.radius());
    // Posts on each call while the radius is 64 or less; once the machine is in a game-over state,
    // no row there takes the repeats.
    if (c.radius() <= shieldCollapseRadius)
        postMessage(ECAMessage(eventByID(SHIELD_COLLAPSED_EVENT)));
}

void MKWShield::changeShieldTarget(float delta)
{
    // Starts from the current radius, not the old target, so a new change replaces one under way:
    // at radius 200 with target 210, a delta of -30 gives 170, not 180.
    float target = mCircle->radius() + delta;
    if (target < 1.0f)
        target = 1.0f;
    mCircle->setTarget(target);
}

MKWPill::MKWPill(const KINShape& prototype, int effectID)
    : MKWGameObject(prototype, PILL_OBJECT, MKWSizeIDs::SMALL_SIZE, pillColor(effectID)), mEffectID(effectID)
{
    PXTLibrary* library = graphicsLibrary();
    const float d = static_cast<float>(2.0 * shape()->radius());
    mScaling = createScaling(library, PXTVector(d, d));
    mTranslation = createTranslation(library, toPXTVector(shape()->position()));
    // Effect 10 gives column 9 % 8 = 1 and row 9 / 8 = 1, the same row that pillColor computes.
    mSprite = createSprite(spriteTypeByID(2), (mEffectID - 1) % 8, (mEffectID - 1) / 8);
}

// The transforms are destroyed through the graphics library, which must therefore still be there
// when a pill is deleted.
MKWPill::~MKWPill() noexcept(false)
{
    delete mSprite;
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mTranslation);
    library->destroy(mScaling);
}

void MKWPill::tick(double, double)
{
    setTranslation(graphicsLibrary(), mTranslation, toPXTVector(shape()->position()));
}

void MKWPill::draw()
{
    drawScaledSprite(mScaling, mTranslation, mSprite);
}

MKWBullet::MKWBullet(const KINShape& prototype, int colorID)
    : MKWGameObject(prototype, BULLET_OBJECT, MKWSizeIDs::SMALL_SIZE, colorID)
{
    PXTLibrary* library = graphicsLibrary();
    const float d = static_cast<float>(2.0 * shape()->radius());
    mScaling = createScaling(library, PXTVector(d, d));
    mTranslation = createTranslation(library, toPXTVector(shape()->position()));
    // The four colours form a grid of two columns: colour 3 gives column 0 and row 1.
    mSprite = createSprite(spriteTypeByID(3), (colorID - 1) % 2, (colorID - 1) / 2);
}

MKWBullet::~MKWBullet() noexcept(false)
{
    delete mSprite;
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mTranslation);
    library->destroy(mScaling);
}

void MKWBullet::tick(double, double)
{
    setTranslation(graphicsLibrary(), mTranslation, toPXTVector(shape()->position()));
}

void MKWBullet::draw()
{
    drawScaledSprite(mScaling, mTranslation, mSprite);
}

MKWBlob::MKWBlob(const KINShape& prototype, int sizeID, int colorID)
    : MKWGameObject(prototype, BLOB_OBJECT, sizeID, colorID)
{
    RNDTool* random = randomTool();
    // The tilt, at most 45 degrees either way, is drawn once and kept; random phases and speeds
    // let the blobs wobble out of step.
    mRotationAngle = static_cast<float>(random->uniformReal(-PI / 4.0, PI / 4.0));
    mPhaseX = random->uniformReal(0.0, 2.0 * PI);
    mPhaseY = random->uniformReal(0.0, 2.0 * PI);
    mSpeedX = random->uniformReal(1.0, 3.0);
    mSpeedY = random->uniformReal(1.0, 3.0);
    const std::int32_t column = random->uniformInteger(0, 3);
    // Checked before any resource is made, so that a rejected blob holds none.
    if (!isShellColor(colorID))
        DBG_ERROR("Unknoen color ID.");

    PXTLibrary* library = graphicsLibrary();
    mRotation = createRotation(library, mRotationAngle);
    mBaseRadius = shape()->radius();
    // A starting value only; the first tick replaces it with a scale made from the radius.
    mScale = PXTVector(1.0f, 1.0f);
    mScaling = createScaling(library, mScale);
    mPosition = toPXTVector(shape()->position());
    mTranslation = createTranslation(library, mPosition);
    mSprite = createSprite(spriteTypeByID(1), column, colorID - 1);
}

MKWBlob::~MKWBlob() noexcept(false)
{
    delete mSprite;
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mTranslation);
    library->destroy(mScaling);
    library->destroy(mRotation);
}

void MKWBlob::tick(double, double frameTime)
{
    const double turn = 2.0 * PI;
    mPhaseX += frameTime * mSpeedX;
    mPhaseY += frameTime * mSpeedY;
    // Wraps both phases into 0 to 2 pi, so that they do not grow and lose precision; the loops
    // also cope with a frame spanning several turns.
    for (double* phase : {&mPhaseX, &mPhaseY})
    {
        while (*phase < 0.0)
            *phase += turn;
        while (*phase >= turn)
            *phase -= turn;
    }
    // Width and height each swing by a fifth: a base radius of 20 gives a = 4, so sx runs from 16
    // to 24 and the scale from 32 to 48. The physics shape keeps its radius.
    const double a = 0.2 * mBaseRadius;
    const double sx = mBaseRadius + a * std::cos(mPhaseX);
    const double sy = mBaseRadius + a * std::sin(mPhaseY);
    PXTLibrary* library = graphicsLibrary();
    mScale = PXTVector(static_cast<float>(2.0 * sx), static_cast<float>(2.0 * sy));
    setScaling(library, mScaling, mScale);
    mPosition = toPXTVector(shape()->position());
    setTranslation(library, mTranslation, mPosition);
}

void MKWBlob::draw()
{
    drawTransformed({mRotation, mScaling, mTranslation}, [this] { mSprite->draw(); });
}

double blobRadius(int sizeID)
{
    switch (sizeID)
    {
    case MKWSizeIDs::SMALL_SIZE:
        return 20.0;
    case MKWSizeIDs::MEDIUM_SIZE:
        return 40.0;
    case MKWSizeIDs::LARGE_SIZE:
        return 80.0;
    default:
        DBG_ERROR("Unknown size ID.");
    }
}

MKWPill* createPill(int effectID, const KINVector& position, const KINVector& velocity)
{
    const KINSphere prototype = spherePrototype(16.0, 1.0, SOLID, position, velocity);
    MKWPill* pill = new (std::nothrow) MKWPill(prototype, effectID);
    DBG_ASSERT(pill);
    return pill;
}

MKWBullet* createBullet(int colorID, const KINVector& position, const KINVector& velocity)
{
    // Rejects a bad colour before a shape is added; the constructor does not check it.
    if (!isShellColor(colorID))
        DBG_ERROR("Unknown color ID.");
    const KINSphere prototype = spherePrototype(10.0, 0.3, SOLID, position, velocity);
    MKWBullet* bullet = new (std::nothrow) MKWBullet(prototype, colorID);
    DBG_ASSERT(bullet);
    return bullet;
}

// An unknown size is rejected before the blob is built, a bad colour only inside its constructor.
MKWBlob* createBlob(int sizeID, int colorID, const KINVector& position, const KINVector& velocity)
{
    const double radius = blobRadius(sizeID);
    const KINSphere prototype = spherePrototype(radius, blobMass(sizeID), SOLID, position, velocity);
    MKWBlob* blob = new (std::nothrow) MKWBlob(prototype, sizeID, colorID);
    DBG_ASSERT(blob);
    return blob;
}

void openGravity()
{
    DBG_ASSERT(!gravityIsInitialized());
    fGravity = physics()->addVortex(KINVortex(KINVector(0.0, 0.0), KINLaw(), KINLaw(), 1.0, 1000000.0));
    DBG_ASSERT(gravityIsInitialized());
    KINLaw law;
    // The negative sign makes the pull point to the centre; the value equals that of setGravity at
    // time 0.
    law.setCoefficients(-gravityStrength, 0.0, 0.0, 0.0);
    fGravity->setRadialLaw(law);
}

void closeGravity()
{
    DBG_ASSERT(gravityIsInitialized());
    physics()->removeVortex(fGravity);
    fGravity = nullptr;
}

bool gravityIsInitialized()
{
    return fGravity != nullptr;
}

// Needs gravity to be open. It replaces the radial law instead of adding to it, so repeated calls
// do not build up.
void setGravity(double gameTime)
{
    KINLaw law;
    law.setCoefficients(-(gravityStrength + gravityGrowth * gameTime), 0.0, 0.0, 0.0);
    fGravity->setRadialLaw(law);
}

void openShield()
{
    DBG_ASSERT(!shieldIsInitialized());
    // Unlike the other objects, the shield is non-solid and wrapped in a locker. Its sphere sits
    // at the origin like its circle, whose centre updateShield does not move.
    const KINSphere sphere = spherePrototype(200.0, 1.0, NON_SOLID, KINVector(0.0, 0.0), KINVector(0.0, 0.0));
    const KINObjectLocker prototype(sphere, XY_LOCK, XY_LOCK, XY_LOCK);
    fShield = new (std::nothrow) MKWShield(prototype);
    DBG_ASSERT(shieldIsInitialized());
}

void closeShield()
{
    DBG_ASSERT(shieldIsInitialized());
    delete fShield;
    fShield = nullptr;
}

bool shieldIsInitialized()
{
    return fShield != nullptr;
}

MKWShield& shield()
{
    DBG_ASSERT(shieldIsInitialized());
    return *fShield;
}
