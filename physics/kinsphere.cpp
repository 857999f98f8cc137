/*
 * Implements the disc as a shape with derived state kept up to date on every change. Setting the
 * force or the mass recomputes the acceleration; setting the position or the radius, or taking a
 * step, rebuilds the bounding box and its four edges. Getters therefore only hand out stored
 * values. Height and width do not apply to a disc, and their accessors report an error.
 */
#include "physics/kinsphere.h"

#include "foundation/dbgexception.h"

#include <new>

KINSphere::KINSphere(double radius, double mass, int solid, double friction, const KINVector& position,
                     const KINVector& velocity, const KINVector& force, double creationTime, void* clientData)
    : mRadius(radius), mForce(force), mAcceleration(force / mass), mVelocity(velocity), mPosition(position),
      mMass(mass), mSolid(solid), mFriction(friction), mCreationTime(creationTime), mClientData(clientData)
{
    refreshBox();
}

// Must run after each change of mPosition or mRadius, since the sweep reads the stored edges.
// Centre (3, 5) with radius 2 gives x from 1 to 5 and y from 3 to 7.
void KINSphere::refreshBox()
{
    const double minX = mPosition.x() - mRadius;
    const double minY = mPosition.y() - mRadius;
    const double maxX = minX + 2 * mRadius;
    const double maxY = minY + 2 * mRadius;
    mBoundingBox = KINBox(KINInterval(minX, maxX), KINInterval(minY, maxY));
    // Side values less 1 index the array. The low sides, left and bottom, begin an interval and
    // the high sides end it, which is how the sweep opens and closes a shape.
    mEdges[LEFT_SIDE - 1] = KINEdge(BEGIN_EDGE, this, minX);
    mEdges[RIGHT_SIDE - 1] = KINEdge(END_EDGE, this, maxX);
    mEdges[TOP_SIDE - 1] = KINEdge(END_EDGE, this, maxY);
    mEdges[BOTTOM_SIDE - 1] = KINEdge(BEGIN_EDGE, this, minY);
}

void KINSphere::setClientData(void* clientData)
{
    mClientData = clientData;
}

void KINSphere::setCreationTime(double creationTime)
{
    mCreationTime = creationTime;
}

void KINSphere::setForce(const KINVector& force)
{
    mForce = force;
    // The acceleration is stored, not computed on reading, so it has to follow the force here and
    // the mass in setMass. The mass must not be 0, as it is the divisor.
    mAcceleration = mForce / mMass;
}

void KINSphere::setFriction(double friction)
{
    mFriction = friction;
}

void KINSphere::setHeight(double)
{
    DBG_ERROR("Spheres have no height.");
}

void KINSphere::setMass(double mass)
{
    mMass = mass;
    mAcceleration = mForce / mMass;
}

void KINSphere::setPosition(const KINVector& position)
{
    mPosition = position;
    refreshBox();
}

void KINSphere::setRadius(double radius)
{
    mRadius = radius;
    refreshBox();
}

void KINSphere::setSolid(int solid)
{
    mSolid = solid;
}

void KINSphere::setVelocity(const KINVector& velocity)
{
    mVelocity = velocity;
}

void KINSphere::setWidth(double)
{
    DBG_ERROR("Spheres have no width.");
}

void KINSphere::step(double dt)
{
    const KINVector velocity = mAcceleration * dt + mVelocity;
    // Exact motion under constant acceleration, using the velocity from before the step, so
    // mVelocity is assigned only afterwards. Along one axis, acceleration 2, velocity 3, position
    // 1 and dt 0.5 give velocity 4 and position 0.5 * (0.5 + 3) + 1 = 2.75.
    const KINVector position = dt * ((mAcceleration * dt) * 0.5 + mVelocity) + mPosition;
    mVelocity = velocity;
    mPosition = position;
    refreshBox();
}

const KINVector& KINSphere::acceleration() const
{
    return mAcceleration;
}

void* KINSphere::clientData() const
{
    return mClientData;
}

KINShape* KINSphere::clone() const
{
    // Going through the constructor gives the clone edges that name itself as owner and a pair
    // count of 0. The client data pointer is shared, not duplicated.
    KINSphere* sphere = new (std::nothrow)
        KINSphere(mRadius, mMass, mSolid, mFriction, mPosition, mVelocity, mForce, mCreationTime, mClientData);
    DBG_ASSERT("Sphere created successfully." && sphere);
    return sphere;
}

double KINSphere::creationTime() const
{
    return mCreationTime;
}

const KINEdge& KINSphere::edge(int side) const
{
    // Only side values from LEFT_SIDE to BOTTOM_SIDE have a slot in mEdges.
    if (side < LEFT_SIDE || side > BOTTOM_SIDE)
        DBG_ERROR("Unknown edge.");
    return mEdges[side - 1];
}

const KINVector& KINSphere::force() const
{
    return mForce;
}

const KINBox& KINSphere::boundingBox() const
{
    return mBoundingBox;
}

double KINSphere::friction() const
{
    return mFriction;
}

double KINSphere::height() const
{
    DBG_ERROR("Spheres have no height.");
}

double KINSphere::mass() const
{
    return mMass;
}

const KINVector& KINSphere::position() const
{
    return mPosition;
}

double KINSphere::radius() const
{
    return mRadius;
}

int KINSphere::shapeID() const
{
    return SPHERE_SHAPE;
}

int KINSphere::solid() const
{
    return mSolid;
}

const KINVector& KINSphere::velocity() const
{
    return mVelocity;
}

double KINSphere::width() const
{
    DBG_ERROR("Sheres have no width.");
}
