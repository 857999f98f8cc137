/*
 * Declares the interface through which the physics code handles a body: setters for its state,
 * step to move it in time, and getters for that state, its box and its edges. The base class
 * carries a count of the contact pairs naming the shape, which the system reads before it deletes
 * one. The count belongs to one object and is not part of the state that clone carries over.
 */
#pragma once

#include "physics/kinbox.h"
#include "physics/kinedge.h"
#include "physics/kinvector.h"

#include <cstdint>

// Counts the contact pairs that currently name a shape.
class KINCounted
{
public:
    KINCounted() = default;
    // Copying is deleted because a copied count would claim pairs that name the source, not the
    // copy.
    KINCounted(const KINCounted&) = delete;
    KINCounted& operator=(const KINCounted&) = delete;
    // Virtual because the system deletes its shapes through KINShape pointers.
    virtual ~KINCounted() = default;

    void raisePairCount() { ++mPairCount; }
    // Must match one earlier raise; a count other than 0 makes KINSystem::removeShape refuse the
    // shape.
    void lowerPairCount() { --mPairCount; }
    std::int32_t pairCount() const { return mPairCount; }

private:
    std::int32_t mPairCount = 0;
};

enum KINShapeIDs : int
{
    SPHERE_SHAPE = 1,
    BOX_SHAPE = 2
};

enum KINSolidities : int
{
    SOLID = 1,
    NON_SOLID = 2
};

// A body that the physics system moves and collides.
class KINShape : public KINCounted
{
public:
    virtual void setClientData(void* clientData) = 0;
    virtual void setCreationTime(double creationTime) = 0;
    virtual void setForce(const KINVector& force) = 0;
    virtual void setFriction(double friction) = 0;
    virtual void setHeight(double height) = 0;
    virtual void setMass(double mass) = 0;
    virtual void setPosition(const KINVector& position) = 0;
    virtual void setRadius(double radius) = 0;
    virtual void setSolid(int solid) = 0;
    virtual void setVelocity(const KINVector& velocity) = 0;
    virtual void setWidth(double width) = 0;

    virtual void step(double dt) = 0;

    virtual const KINVector& acceleration() const = 0;
    virtual void* clientData() const = 0;
    // A new shape on the heap, owned by the caller.
    virtual KINShape* clone() const = 0;
    virtual double creationTime() const = 0;
    // The edge of a KINSideIDs value.
    virtual const KINEdge& edge(int side) const = 0;
    virtual const KINVector& force() const = 0;
    virtual const KINBox& boundingBox() const = 0;
    virtual double friction() const = 0;
    virtual double height() const = 0;
    virtual double mass() const = 0;
    virtual const KINVector& position() const = 0;
    virtual double radius() const = 0;
    virtual int shapeID() const = 0;
    virtual int solid() const = 0;
    virtual const KINVector& velocity() const = 0;
    virtual double width() const = 0;
};
