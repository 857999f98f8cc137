#pragma once

// The things of the play field that move in its physics world: the shield, blobs, bullets and
// pills, the gravity that pulls them to the centre, and the physics system itself.

#include "game/mkwgameids.h"
#include "graphics/pxttypes.h"
#include "physics/kinvector.h"

class KINShape;
class KINSystem;
class KINVortex;
class MKWCircle;
class PXTSprite;
class PXTTransform;

// The play field's one physics system.
void openPhysics();
void closePhysics();
bool physicsIsInitialized();
KINSystem* physics();

PXTVector toPXTVector(const KINVector& v);
// Red, green, blue or purple: the colours of blobs, bullets and shells.
bool isShellColor(int colorID);

// An object that owns a shape of the physics system; the shape's client data points back to it.
class MKWGameObject
{
public:
    // The system keeps a clone of the prototype.
    MKWGameObject(const KINShape& prototype, int objectID, int sizeID, int colorID);
    MKWGameObject(const MKWGameObject&) = delete;
    MKWGameObject& operator=(const MKWGameObject&) = delete;
    // Removes the shape, which no contact pair may name any longer.
    virtual ~MKWGameObject() noexcept(false);

    bool alive() const { return mAlive; }
    void kill() { mAlive = false; }
    KINShape* shape() const { return mShape; }
    int objectID() const { return mObjectID; }
    int sizeID() const { return mSizeID; }
    int colorID() const { return mColorID; }

private:
    bool mAlive;
    KINShape* mShape;
    int mObjectID;
    int mSizeID;
    int mColorID;
};

constexpr float shieldCollapseRadius = 64.0f;
constexpr float initialShieldAngle = static_cast<float>(PI * 0.5);

class MKWShield : public MKWGameObject
{
public:
    MKWShield(const KINShape& prototype);
    ~MKWShield() noexcept(false) override;

    MKWCircle& circle() const { return *mCircle; }
    // Eases the radius toward the target; posts SHIELD_COLLAPSED_EVENT at 64 or less.
    void updateShield(double gameTime, double frameTime);
    // Target := radius + delta, at least 1.
    void changeShieldTarget(float delta);

    bool invariant() const;

private:
    MKWCircle* mCircle;
};

class MKWPill : public MKWGameObject
{
public:
    MKWPill(const KINShape& prototype, int effectID);
    ~MKWPill() noexcept(false) override;

    int effectID() const { return mEffectID; }
    void tick(double gameTime, double frameTime);
    void draw();

private:
    int mEffectID;
    PXTTransform* mScaling;
    PXTTransform* mTranslation;
    PXTSprite* mSprite;
};

class MKWBullet : public MKWGameObject
{
public:
    MKWBullet(const KINShape& prototype, int colorID);
    ~MKWBullet() noexcept(false) override;

    void tick(double gameTime, double frameTime);
    void draw();

private:
    PXTTransform* mScaling;
    PXTTransform* mTranslation;
    PXTSprite* mSprite;
};

class MKWBlob : public MKWGameObject
{
public:
    MKWBlob(const KINShape& prototype, int sizeID, int colorID);
    ~MKWBlob() noexcept(false) override;

    void tick(double gameTime, double frameTime);
    void draw();

    float rotationAngle() const { return mRotationAngle; }
    const PXTVector& scale() const { return mScale; }

private:
    float mRotationAngle;
    PXTTransform* mRotation;
    double mBaseRadius;
    double mPhaseX;
    double mPhaseY;
    double mSpeedX;
    double mSpeedY;
    PXTVector mScale;
    PXTTransform* mScaling;
    PXTVector mPosition;
    PXTTransform* mTranslation;
    PXTSprite* mSprite;
};

// The radius of a blob size 1 to 3.
double blobRadius(int sizeID);

// The caller owns the new objects and puts them in their lists.
MKWPill* createPill(int effectID, const KINVector& position, const KINVector& velocity);
MKWBullet* createBullet(int colorID, const KINVector& position, const KINVector& velocity);
MKWBlob* createBlob(int sizeID, int colorID, const KINVector& position, const KINVector& velocity);

void openGravity();
// Removes the vortex from the physics system.
void closeGravity();
bool gravityIsInitialized();
void setGravity(double gameTime);

void openShield();
// Deletes the shield.
void closeShield();
bool shieldIsInitialized();
MKWShield& shield();
