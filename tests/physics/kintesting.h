/*
 * Gives the physics tests short ways to compare vectors and to build spheres and boxes with the
 * rarely varied arguments already filled in. The sphere helpers return either a value or an owning
 * pointer. The box derives from the sphere and answers the geometry queries from a cached box and
 * four edges; that cache follows from the position, so the constructor and both overrides that can
 * move the shape rebuild it afterwards.
 */
#pragma once

#include "physics/kin.h"

#include "tests/graphics/failure.h"

#include <gtest/gtest.h>

#include <memory>

// The tolerance is absolute and applies to each coordinate; passing 0 asks for exact equality.
inline void expectVector(const KINVector& v, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(v.x(), x, tolerance);
    EXPECT_NEAR(v.y(), y, tolerance);
}

inline KINSphere sphereAt(const KINVector& position, double radius, int solid = SOLID, double mass = 1.0,
                          const KINVector& velocity = KINVector())
{
    return KINSphere(radius, mass, solid, 0.0, position, velocity, KINVector(), 0.0, nullptr);
}

inline std::unique_ptr<KINSphere> newSphereAt(const KINVector& position, double radius)
{
    return std::make_unique<KINSphere>(radius, 1.0, SOLID, 0.0, position, KINVector(), KINVector(), 0.0, nullptr);
}

// A box shape, centred on its position: the library has no box of its own.
class TestBox : public KINSphere
{
public:
    TestBox(const KINVector& position, double width, double height, int solid = SOLID, double mass = 1.0)
        : KINSphere(0.0, mass, solid, 0.0, position, KINVector(), KINVector(), 0.0, nullptr), mWidth(width),
          mHeight(height)
    {
        refresh();
    }

    void setPosition(const KINVector& position) override
    {
        // The base class moves first, because refresh reads the new place back through position().
        KINSphere::setPosition(position);
        refresh();
    }
    void step(double dt) override
    {
        KINSphere::step(dt);
        refresh();
    }
    KINShape* clone() const override
    {
        TestBox* box = new TestBox(position(), mWidth, mHeight, solid(), mass());
        // The constructor takes no velocity, so it is carried over separately. The caller owns the
        // clone.
        box->setVelocity(velocity());
        return box;
    }
    // Sides count from 1, hence the shift; a side outside 1 to 4 would index past the array.
    const KINEdge& edge(int side) const override { return mEdges[side - 1]; }
    const KINBox& boundingBox() const override { return mBox; }
    double height() const override { return mHeight; }
    double width() const override { return mWidth; }
    int shapeID() const override { return BOX_SHAPE; }

private:
    void refresh()
    {
        const KINVector& p = position();
        mBox = KINBox(KINInterval(p.x() - mWidth / 2, p.x() + mWidth / 2),
                      KINInterval(p.y() - mHeight / 2, p.y() + mHeight / 2));
        // Each edge is made with this box's own address, so every box has to build its own four.
        mEdges[LEFT_SIDE - 1] = KINEdge(BEGIN_EDGE, this, mBox.xInterval().min());
        mEdges[RIGHT_SIDE - 1] = KINEdge(END_EDGE, this, mBox.xInterval().max());
        mEdges[TOP_SIDE - 1] = KINEdge(END_EDGE, this, mBox.yInterval().max());
        mEdges[BOTTOM_SIDE - 1] = KINEdge(BEGIN_EDGE, this, mBox.yInterval().min());
    }

    double mWidth;
    double mHeight;
    KINBox mBox;
    KINEdge mEdges[4];
};
