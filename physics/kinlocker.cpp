/*
 * Wraps a private clone of a shape and filters the vectors written to it. Setters for position,
 * velocity and force pass the new value through locked together with the current one, and other
 * calls are forwarded. The locker keeps its own copy of the bounding box and edges, so whatever
 * can change the extents must end with refreshBox. Reads of the box and edges come from that copy,
 * other reads from the wrapped shape.
 */
#include "physics/kinlocker.h"

#include "foundation/dbgexception.h"

#include <new>
#include <optional>

namespace
{
// What a lock lets through of the new vector v, given the current value w; nothing for XY_LOCK.
std::optional<KINVector> locked(std::uint32_t lock, const KINVector& v, const KINVector& w)
{
    // With a current value of (1, 2) and a new one of (5, 6), X_LOCK yields (1, 6) and Y_LOCK
    // yields (5, 2). An unknown lock value is noticed here, at the first filtered write, not in
    // the constructor.
    switch (lock)
    {
    case NO_LOCK:
        return v;
    case X_LOCK:
        return KINVector(w.x(), v.y());
    case Y_LOCK:
        return KINVector(v.x(), w.y());
    case XY_LOCK:
        // An empty result makes the setter skip the wrapped shape's setter altogether instead of
        // writing the old value back.
        return std::nullopt;
    default:
        DBG_ERROR("Unknown lock.");
    }
}
} // namespace

KINObjectLocker::KINObjectLocker(const KINShape& shape, std::uint32_t positionLock, std::uint32_t velocityLock,
                                 std::uint32_t forceLock)
    : mPositionLock(positionLock), mVelocityLock(velocityLock), mForceLock(forceLock), mShape(shape.clone())
{
    // The wrapped shape already exists at this point, so its box and edges can be copied.
    refreshBox();
}

void KINObjectLocker::refreshBox()
{
    mBoundingBox = mShape->boundingBox();
    for (int side = LEFT_SIDE; side <= BOTTOM_SIDE; ++side)
    {
        const KINEdge& edge = mShape->edge(side);
        // The edges are rebuilt with this locker as owner; copied as they are, they would lead the
        // sweep to the wrapped shape and past the locks. Sides count from 1, so LEFT_SIDE goes to
        // index 0 and BOTTOM_SIDE to index 3.
        mEdges[side - 1] = KINEdge(edge.kind(), this, edge.coordinate());
    }
}

void KINObjectLocker::setClientData(void* clientData)
{
    mShape->setClientData(clientData);
}

void KINObjectLocker::setCreationTime(double creationTime)
{
    mShape->setCreationTime(creationTime);
}

void KINObjectLocker::setForce(const KINVector& force)
{
    if (const std::optional<KINVector> passed = locked(mForceLock, force, mShape->force()))
        mShape->setForce(*passed);
}

void KINObjectLocker::setFriction(double friction)
{
    mShape->setFriction(friction);
}

void KINObjectLocker::setHeight(double height)
{
    mShape->setHeight(height);
    refreshBox();
}

void KINObjectLocker::setMass(double mass)
{
    mShape->setMass(mass);
}

void KINObjectLocker::setPosition(const KINVector& position)
{
    // The current position supplies the locked component, so it has to be read before the write.
    if (const std::optional<KINVector> passed = locked(mPositionLock, position, mShape->position()))
        mShape->setPosition(*passed);
    refreshBox();
}

void KINObjectLocker::setRadius(double radius)
{
    mShape->setRadius(radius);
    refreshBox();
}

void KINObjectLocker::setSolid(int solid)
{
    mShape->setSolid(solid);
}

void KINObjectLocker::setVelocity(const KINVector& velocity)
{
    if (const std::optional<KINVector> passed = locked(mVelocityLock, velocity, mShape->velocity()))
        mShape->setVelocity(*passed);
}

void KINObjectLocker::setWidth(double width)
{
    mShape->setWidth(width);
    refreshBox();
}

void KINObjectLocker::step(double dt)
{
    // The wrapped shape advances by its own step, and the locks are not consulted here; they act
    // in the setters only. The copied box and edges are stale until the refresh that follows.
    mShape->step(dt);
    refreshBox();
}

const KINVector& KINObjectLocker::acceleration() const
{
    return mShape->acceleration();
}

void* KINObjectLocker::clientData() const
{
    return mShape->clientData();
}

KINShape* KINObjectLocker::clone() const
{
    // The constructor clones the shape it is given, so passing the wrapped shape makes an
    // independent copy with one layer of locking, and its edges name the new locker as owner.
    KINObjectLocker* objectLocker =
        new (std::nothrow) KINObjectLocker(*mShape, mPositionLock, mVelocityLock, mForceLock);
    DBG_ASSERT("Object locker created successfully." && objectLocker);
    return objectLocker;
}

double KINObjectLocker::creationTime() const
{
    return mShape->creationTime();
}

const KINEdge& KINObjectLocker::edge(int side) const
{
    // Checked first, because side - 1 indexes an array of four.
    if (side < LEFT_SIDE || side > BOTTOM_SIDE)
        DBG_ERROR("Unknown edge.");
    return mEdges[side - 1];
}

const KINVector& KINObjectLocker::force() const
{
    return mShape->force();
}

const KINBox& KINObjectLocker::boundingBox() const
{
    // The reference is to the locker's own copy, so a caller holding it sees the new extents after
    // a later move or resize.
    return mBoundingBox;
}

double KINObjectLocker::friction() const
{
    return mShape->friction();
}

double KINObjectLocker::height() const
{
    return mShape->height();
}

double KINObjectLocker::mass() const
{
    return mShape->mass();
}

const KINVector& KINObjectLocker::position() const
{
    return mShape->position();
}

double KINObjectLocker::radius() const
{
    return mShape->radius();
}

int KINObjectLocker::shapeID() const
{
    // Reporting the wrapped shape's ID lets testPair treat a locked sphere or box like a plain
    // one.
    return mShape->shapeID();
}

int KINObjectLocker::solid() const
{
    return mShape->solid();
}

const KINVector& KINObjectLocker::velocity() const
{
    return mShape->velocity();
}

double KINObjectLocker::width() const
{
    return mShape->width();
}
