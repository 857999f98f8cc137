#pragma once

#include "physics/kinshape.h"

#include <cstdint>
#include <memory>

enum KINLocks : std::uint32_t
{
    NO_LOCK = 1, // the new vector is passed on whole
    X_LOCK = 2,  // the x component is kept
    Y_LOCK = 3,  // the y component is kept
    XY_LOCK = 4  // the new vector is ignored
};

// Wraps its own clone of a shape and filters what may change its position, velocity
// and force; everything else is the wrapped shape's.
class KINObjectLocker : public KINShape
{
public:
    KINObjectLocker(const KINShape& shape, std::uint32_t positionLock, std::uint32_t velocityLock,
                    std::uint32_t forceLock);

    void setClientData(void* clientData) override;
    void setCreationTime(double creationTime) override;
    void setForce(const KINVector& force) override;
    void setFriction(double friction) override;
    void setHeight(double height) override;
    void setMass(double mass) override;
    void setPosition(const KINVector& position) override;
    void setRadius(double radius) override;
    void setSolid(int solid) override;
    void setVelocity(const KINVector& velocity) override;
    void setWidth(double width) override;

    void step(double dt) override;

    const KINVector& acceleration() const override;
    void* clientData() const override;
    KINShape* clone() const override;
    double creationTime() const override;
    const KINEdge& edge(int side) const override;
    const KINVector& force() const override;
    const KINBox& boundingBox() const override;
    double friction() const override;
    double height() const override;
    double mass() const override;
    const KINVector& position() const override;
    double radius() const override;
    int shapeID() const override;
    int solid() const override;
    const KINVector& velocity() const override;
    double width() const override;

private:
    void refreshBox();

    std::uint32_t mPositionLock;
    std::uint32_t mVelocityLock;
    std::uint32_t mForceLock;
    std::unique_ptr<KINShape> mShape;
    KINBox mBoundingBox;
    KINEdge mEdges[4];
};
