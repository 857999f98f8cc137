/*
 * Declares the disc, the shape that reports SPHERE_SHAPE. Its fields are either set directly or
 * derived from others, and the setters keep the two kinds in agreement, so a new method that
 * writes a field must renew what depends on it.
 */
#pragma once

#include "physics/kinshape.h"

// A disc with mass, velocity and the force of the current step.
class KINSphere : public KINShape
{
public:
    KINSphere(double radius, double mass, int solid, double friction, const KINVector& position,
              const KINVector& velocity, const KINVector& force, double creationTime, void* clientData);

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

    double mRadius;
    KINVector mForce;
    // Derived as mForce / mMass; renewed by setForce and setMass.
    KINVector mAcceleration;
    KINVector mVelocity;
    KINVector mPosition;
    double mMass;
    int mSolid;
    // The system's step adds minus this factor times the velocity to the force, so a larger value
    // slows the disc more.
    double mFriction;
    double mCreationTime;
    // Stored and returned only; the sphere does not free it.
    void* mClientData;
    KINBox mBoundingBox;
    // Indexed by side value less 1. Each edge holds this sphere's address, so the array must be
    // rebuilt for a new object, not copied.
    KINEdge mEdges[4];
};
