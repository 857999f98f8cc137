/*
 * Checks the state a shape keeps for itself: its bounding box and four edges, the motion made by
 * step, its clones, and the per-axis locks that KINObjectLocker puts in front of the setters.
 * After a change of position or radius, the box and edges must agree with the new values and the
 * edges must name the outer shape. The error tests compare both the message and the source file
 * that reports it, which shows whether the locker or the wrapped sphere refused the call.
 */
#include "kintesting.h"

#include <memory>

namespace
{
// The owner must be the very shape asked, so a clone or a locker that hands out another shape's
// edges fails. Coordinates are compared exactly, so callers use numbers that a double holds
// without rounding.
void expectEdge(const KINShape& shape, int side, std::uint32_t kind, double coordinate)
{
    const KINEdge& edge = shape.edge(side);
    EXPECT_EQ(edge.kind(), kind);
    EXPECT_EQ(edge.owner(), &shape);
    EXPECT_EQ(edge.coordinate(), coordinate);
}

// Checks each bound twice, in the box and in the matching edge, because a setter could refresh one
// and forget the other. The lower bound of an axis is a BEGIN edge and the upper one an END edge,
// with top at the larger y.
void expectBoxOf(const KINShape& shape, double minX, double maxX, double minY, double maxY)
{
    const KINBox& box = shape.boundingBox();
    EXPECT_EQ(box.xInterval().min(), minX);
    EXPECT_EQ(box.xInterval().max(), maxX);
    EXPECT_EQ(box.yInterval().min(), minY);
    EXPECT_EQ(box.yInterval().max(), maxY);
    expectEdge(shape, LEFT_SIDE, BEGIN_EDGE, minX);
    expectEdge(shape, RIGHT_SIDE, END_EDGE, maxX);
    expectEdge(shape, TOP_SIDE, END_EDGE, maxY);
    expectEdge(shape, BOTTOM_SIDE, BEGIN_EDGE, minY);
}
} // namespace

TEST(KINEdge, NewEdgeIsUncomputedAndEdgesOrderByCoordinate)
{
    const KINEdge edge;
    EXPECT_EQ(edge.kind(), NULL_EDGE);
    EXPECT_EQ(edge.owner(), nullptr);
    EXPECT_EQ(edge.coordinate(), 0.0);
    EXPECT_TRUE(KINEdge(END_EDGE, nullptr, 1) < KINEdge(BEGIN_EDGE, nullptr, 2));
    // At equal coordinates the BEGIN edge does not come before the END edge.
    EXPECT_FALSE(KINEdge(BEGIN_EDGE, nullptr, 2) < KINEdge(END_EDGE, nullptr, 2));
}

TEST(KINSphere, BoxAndEdgesFollowPositionAndRadius)
{
    KINSphere sphere = sphereAt(KINVector(100, 50), 10);
    expectBoxOf(sphere, 90, 110, 40, 60);
    sphere.setPosition(KINVector(-5, 0));
    expectBoxOf(sphere, -15, 5, -10, 10);
    sphere.setRadius(20);
    expectBoxOf(sphere, -25, 15, -20, 20);
    EXPECT_EQ(sphere.shapeID(), SPHERE_SHAPE);
}

// The acceleration is ready after construction: -2 / 2 = -1. Half a second changes the y velocity
// from 0 to -0.5, and the position moves by the mean of both, -0.25 * 0.5 = -0.125. Using the new
// velocity alone would give -0.25.
TEST(KINSphere, StepIntegratesTheAccelerationOfTheLastForce)
{
    KINSphere sphere(1, 2, SOLID, 0, KINVector(0, 0), KINVector(10, 0), KINVector(0, -2), 0, nullptr);
    expectVector(sphere.acceleration(), 0, -1, 0);
    sphere.step(0.5);
    expectVector(sphere.velocity(), 10, -0.5, 0);
    expectVector(sphere.position(), 5, -0.125, 0);
    expectBoxOf(sphere, 4, 6, -1.125, 0.875);
    // The step does not clear the force.
    expectVector(sphere.force(), 0, -2, 0);

    KINSphere still = sphereAt(KINVector(1, 2), 1, SOLID, 1, KINVector(3, -4));
    still.step(0.25);
    expectVector(still.position(), 1.75, 1, 0);
    expectVector(still.velocity(), 3, -4, 0);
}

// Both setters must refresh the stored quotient: (6, -3) / 2 = (3, -1.5), then the same force over
// mass 3 gives (2, -1).
TEST(KINSphere, MassAndForceRecomputeTheAcceleration)
{
    KINSphere sphere = sphereAt(KINVector(), 1, SOLID, 2);
    sphere.setForce(KINVector(6, -3));
    expectVector(sphere.acceleration(), 3, -1.5, 0);
    sphere.setMass(3);
    expectVector(sphere.acceleration(), 2, -1, 0);
}

// The client pointer is carried over as a pointer, and the caller owns the clone. Its pair count
// is expected to be 0, because no pair names the new object.
TEST(KINSphere, CloneKeepsEveryAttribute)
{
    int client = 0;
    const KINSphere sphere(7, 3, NON_SOLID, 0.25, KINVector(1, 2), KINVector(3, 4), KINVector(6, 9), 1.5, &client);
    std::unique_ptr<KINShape> copy(sphere.clone());
    EXPECT_EQ(copy->radius(), 7);
    EXPECT_EQ(copy->mass(), 3);
    EXPECT_EQ(copy->solid(), NON_SOLID);
    EXPECT_EQ(copy->friction(), 0.25);
    expectVector(copy->position(), 1, 2, 0);
    expectVector(copy->velocity(), 3, 4, 0);
    expectVector(copy->force(), 6, 9, 0);
    expectVector(copy->acceleration(), 2, 3, 0);
    EXPECT_EQ(copy->creationTime(), 1.5);
    EXPECT_EQ(copy->clientData(), &client);
    expectBoxOf(*copy, -6, 8, -5, 9); // its edges name the clone
    EXPECT_EQ(copy->pairCount(), 0);
}

TEST(KINSphere, Errors)
{
    KINSphere sphere = sphereAt(KINVector(), 1);
    expectReport([&] { sphere.setHeight(1); }, "Spheres have no height.", "kinsphere.cpp");
    expectReport([&] { sphere.height(); }, "Spheres have no height.", "kinsphere.cpp");
    expectReport([&] { sphere.setWidth(1); }, "Spheres have no width.", "kinsphere.cpp");
    expectReport([&] { sphere.width(); }, "Sheres have no width.", "kinsphere.cpp");
    for (int side : {0, 5})
        expectReport([&] { sphere.edge(side); }, "Unknown edge.", "kinsphere.cpp");
}

// A lock keeps the old value on its axis and lets the other through: X_LOCK turns (5, 7) into (1,
// 7). Each locker locks one setter and leaves the other two open, so a lock wired to the wrong
// setter shows up.
TEST(KINObjectLocker, LocksFilterTheirSetter)
{
    struct Case
    {
        std::uint32_t lock;
        double x, y;
    };
    // Current value (1, 2), new value (5, 7).
    const Case cases[] = {{NO_LOCK, 5, 7}, {X_LOCK, 1, 7}, {Y_LOCK, 5, 2}, {XY_LOCK, 1, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lock);
        const KINSphere sphere(1, 1, SOLID, 0, KINVector(1, 2), KINVector(1, 2), KINVector(1, 2), 0, nullptr);
        KINObjectLocker position(sphere, c.lock, NO_LOCK, NO_LOCK);
        KINObjectLocker velocity(sphere, NO_LOCK, c.lock, NO_LOCK);
        KINObjectLocker force(sphere, NO_LOCK, NO_LOCK, c.lock);
        position.setPosition(KINVector(5, 7));
        velocity.setVelocity(KINVector(5, 7));
        force.setForce(KINVector(5, 7));
        expectVector(position.position(), c.x, c.y, 0);
        expectVector(velocity.velocity(), c.x, c.y, 0);
        expectVector(force.force(), c.x, c.y, 0);
        // With mass 1 the acceleration equals the force, so it must follow the filtered force and
        // not the one asked for.
        expectVector(force.acceleration(), c.x, c.y, 0);
        // Each lock acts on its own setter only.
        expectVector(position.velocity(), 1, 2, 0);
        expectVector(velocity.force(), 1, 2, 0);
        expectVector(force.position(), 1, 2, 0);
        expectBoxOf(position, c.x - 1, c.x + 1, c.y - 1, c.y + 1);
    }
}

// The locker clones the sphere when it is built, so moving the original later has no effect on it.
// Its edges must name the locker itself, not the clone inside, and expectBoxOf checks that.
TEST(KINObjectLocker, KeepsItsOwnCloneAndItsOwnEdges)
{
    KINSphere sphere = sphereAt(KINVector(100, 50), 10);
    KINObjectLocker locker(sphere, XY_LOCK, XY_LOCK, XY_LOCK);
    sphere.setPosition(KINVector(0, 0));
    expectBoxOf(locker, 90, 110, 40, 60);
    EXPECT_EQ(locker.shapeID(), SPHERE_SHAPE);

    locker.setPosition(KINVector(7, 7));
    expectVector(locker.position(), 100, 50, 0);
    expectBoxOf(locker, 90, 110, 40, 60);

    // No lock covers the radius, so it gets through even with everything locked, and the box must
    // still grow around the fixed centre: 100 - 20 = 80 to 100 + 20 = 120.
    locker.setRadius(20);
    EXPECT_EQ(locker.radius(), 20);
    expectBoxOf(locker, 80, 120, 30, 70);

    int client = 0;
    locker.setClientData(&client);
    locker.setCreationTime(2.5);
    locker.setFriction(0.5);
    locker.setMass(4);
    locker.setSolid(NON_SOLID);
    EXPECT_EQ(locker.clientData(), &client);
    EXPECT_EQ(locker.creationTime(), 2.5);
    EXPECT_EQ(locker.friction(), 0.5);
    EXPECT_EQ(locker.mass(), 4);
    EXPECT_EQ(locker.solid(), NON_SOLID);

    std::unique_ptr<KINShape> copy(locker.clone());
    copy->setPosition(KINVector(1, 1)); // the copy keeps the locks
    expectVector(copy->position(), 100, 50, 0);
    expectBoxOf(*copy, 80, 120, 30, 70);
    EXPECT_EQ(copy->clientData(), &client);
}

// Locks filter the setters but not the integration, so the two calls with zero are dropped and the
// sphere keeps its own motion. The acceleration is 4 / 2 = 2, the velocity goes from 2 to 4 and
// the position advances by the mean, 3. A locked shape stays still under step only if it starts
// without velocity and force.
TEST(KINObjectLocker, StepIntegratesTheWrappedShapeUnfiltered)
{
    const KINSphere sphere(1, 2, SOLID, 0, KINVector(0, 0), KINVector(2, 0), KINVector(4, 0), 0, nullptr);
    KINObjectLocker locker(sphere, NO_LOCK, XY_LOCK, XY_LOCK);
    locker.setForce(KINVector(0, 0));
    locker.setVelocity(KINVector(0, 0));
    locker.step(1);
    expectVector(locker.velocity(), 4, 0, 0);
    expectVector(locker.position(), 3, 0, 0);
    expectBoxOf(locker, 2, 4, -1, 1);
}

// The constructor accepts an unknown lock, and the error comes when the setter it belongs to is
// used; the other setters keep working. Zero is also unknown, so it cannot stand in for NO_LOCK.
TEST(KINObjectLocker, Errors)
{
    const KINSphere sphere = sphereAt(KINVector(), 1);
    KINObjectLocker badForce(sphere, NO_LOCK, NO_LOCK, 5);
    badForce.setPosition(KINVector(1, 1));
    expectReport([&] { badForce.setForce(KINVector()); }, "Unknown lock.", "kinlocker.cpp");
    KINObjectLocker badPosition(sphere, 0, NO_LOCK, NO_LOCK);
    expectReport([&] { badPosition.setPosition(KINVector()); }, "Unknown lock.", "kinlocker.cpp");
    KINObjectLocker badVelocity(sphere, NO_LOCK, 5, NO_LOCK);
    expectReport([&] { badVelocity.setVelocity(KINVector()); }, "Unknown lock.", "kinlocker.cpp");

    KINObjectLocker locker(sphere, NO_LOCK, NO_LOCK, NO_LOCK);
    for (int side : {0, 5})
        expectReport([&] { locker.edge(side); }, "Unknown edge.", "kinlocker.cpp");
    // Height and width are the wrapped sphere's errors.
    expectReport([&] { locker.setHeight(1); }, "Spheres have no height.", "kinsphere.cpp");
    expectReport([&] { locker.width(); }, "Sheres have no width.", "kinsphere.cpp");
}
