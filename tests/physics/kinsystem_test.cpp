/*
 * Runs a whole KINSystem and checks what a step does to the shapes and to the contact lists. A
 * step rebuilds the force on each shape from friction and vortices, integrates it, and separates
 * and records the shapes that touch. Recorded pairs pile up from step to step until an
 * unlockContacts brings the lock count to zero, which empties both lists. While a pair names a
 * shape, that shape cannot be removed, so the order of stepping, unlocking and removing matters
 * throughout.
 */
#include "kintesting.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// The test framework builds a new fixture object for each test, so no shapes, clock or lock count
// carry over.
class KINSystemTest : public testing::Test
{
protected:
    // The system frees the shapes, vortices and pairs it still holds.
    ~KINSystemTest() override { destroySystem(system); }

    // Returns the system's own clone, which is the shape to observe; the argument can be a
    // temporary. The system owns the result, so a test must not delete it.
    KINShape* add(const KINSphere& sphere) { return system->addShape(sphere); }

    // Two solid spheres of radius 10 that touch for several steps.
    void addTouchingPair()
    {
        add(sphereAt(KINVector(0, 0), 10));
        add(sphereAt(KINVector(19.9, 0), 10));
    }

    KINSystem* system = createSystem();
};

// A negative radial coefficient pulls towards the centre: at (100, 0) the force is (-15, 0). The
// second law is left at its default and adds nothing.
KINVortex gravity()
{
    KINLaw radial;
    radial.setCoefficients(-15, 0, 0, 0);
    return KINVortex(KINVector(0, 0), radial, KINLaw(), 1.0, 1000000.0);
}
} // namespace

// The system stamps the clone with its own time, 0, and leaves the prototype's 7 alone. Shapes are
// kept in address order; std::less is used because a plain < on unrelated pointers promises no
// consistent order.
TEST_F(KINSystemTest, AddShapeKeepsAClonePlacedByAddress)
{
    KINSphere prototype = sphereAt(KINVector(1, 2), 3);
    prototype.setCreationTime(7);
    std::vector<KINShape*> added;
    for (int i = 0; i < 20; ++i)
        added.push_back(add(prototype));
    EXPECT_NE(added.front(), &prototype);
    EXPECT_EQ(prototype.creationTime(), 7);
    EXPECT_EQ(added.front()->creationTime(), 0);
    const std::vector<KINShape*>& shapes = system->shapes();
    EXPECT_TRUE(std::is_sorted(shapes.begin(), shapes.end(), std::less<KINShape*>()));
    std::sort(added.begin(), added.end(), std::less<KINShape*>());
    EXPECT_EQ(shapes, added);

    // The expected list is sorted by now, so dropping the same element from both must leave them
    // equal and still in order.
    system->removeShape(added[7]);
    added.erase(added.begin() + 7);
    EXPECT_EQ(system->shapes(), added);
}

// The clock advances even when the system holds no shapes, and a shape added later gets that time
// in place of the prototype's.
TEST_F(KINSystemTest, CloneIsCreatedAtTheSystemsTime)
{
    system->advance(2.5, 1);
    KINSphere prototype = sphereAt(KINVector(), 1);
    prototype.setCreationTime(1);
    EXPECT_EQ(add(prototype)->creationTime(), 2.5);
    EXPECT_EQ(prototype.creationTime(), 1);
}

// A step count of zero or less does nothing: neither the velocity nor the clock moves. The clock
// is read through the creation time of a newly added shape, placed far away so that it touches
// nothing.
TEST_F(KINSystemTest, AdvanceRunsNEqualSteps)
{
    KINSphere prototype = sphereAt(KINVector(), 1, SOLID, 1, KINVector(10, 0));
    prototype.setFriction(0.5);
    KINShape* shape = add(prototype);
    system->advance(0.05, 0);
    system->advance(0.05, -1);
    expectVector(shape->velocity(), 10, 0, 0);
    EXPECT_EQ(add(sphereAt(KINVector(500, 0), 1))->creationTime(), 0);

    system->advance(0.05, 5);
    // Each step lasts 0.05 / 5 = 0.01 and multiplies the velocity by 1 - 0.5 * 0.01 = 0.995, which
    // leaves about 9.7525 after five. A single step of 0.05 would give 9.75.
    EXPECT_NEAR(shape->velocity().x(), 10 * std::pow(1 - 0.5 * 0.01, 5), 1e-12);
    EXPECT_NEAR(add(sphereAt(KINVector(900, 0), 1))->creationTime(), 0.05, 1e-15);
}

// The friction force is -0.5 * 10 = -5 and already slows this step: 10 - 5 * 0.1 = 9.5, and the
// position moves by the mean 9.75 * 0.1 = 0.975. Had the prototype's force still acted, y would
// have gained a velocity of 10.
TEST_F(KINSystemTest, FrictionActsInTheSameStep)
{
    KINSphere prototype = sphereAt(KINVector(), 1, SOLID, 1, KINVector(10, 0));
    prototype.setFriction(0.5);
    prototype.setForce(KINVector(100, 100)); // cleared by the step
    KINShape* shape = add(prototype);
    system->step(0.1);
    expectVector(shape->force(), -5, 0);
    expectVector(shape->velocity(), 9.5, 0);
    expectVector(shape->position(), 0.975, 0);
}

// The forces of both vortices add up to (-15, 2). With mass 4 that is an acceleration of (-3.75,
// 0.5), and 0.01 of it gives the velocity. The second sphere sits on the vortex centre, where
// there is no direction to pull in, and must get a zero force.
TEST_F(KINSystemTest, VorticesAddTheirForces)
{
    KINVortex* vortex = system->addVortex(gravity());
    KINLaw swirl;
    swirl.setCoefficients(2, 0, 0, 0);
    KINVortex* second = system->addVortex(KINVortex(KINVector(0, 0), KINLaw(), swirl, 1.0, 1000000.0));
    KINShape* blob = add(sphereAt(KINVector(100, 0), 20, SOLID, 4));
    KINShape* centre = add(sphereAt(KINVector(0, 0), 20, SOLID, 4, KINVector(0, 0)));
    system->step(0.01);
    expectVector(blob->force(), -15, 2);
    expectVector(blob->acceleration(), -3.75, 0.5);
    expectVector(blob->velocity(), -0.0375, 0.005);
    expectVector(centre->force(), 0, 0, 0);

    // The system's copy is the one that counts.
    KINLaw stronger;
    stronger.setCoefficients(-30, 0, 0, 0);
    // The pointer from addVortex refers to the vortex in use, so a changed law takes effect with
    // the next step.
    vortex->setRadialLaw(stronger);
    system->step(0.01);
    expectVector(blob->force(), -30, 2, 1e-4); // the blob has moved a little
    system->removeVortex(second);
    system->removeVortex(vortex);
    system->step(0.01);
    // The force is built anew in each step, so nothing is left once both vortices are gone, even
    // though the blob still moves.
    expectVector(blob->force(), 0, 0, 0);
}

// The centres are 210 apart and the radii add up to 220, so the shapes touch, but the shield is
// not solid. The blob must come out faster than -50, because the vortex pulls it inwards and no
// bounce turns it back.
TEST_F(KINSystemTest, LockedShieldStaysAndOnlyOverlaps)
{
    system->addVortex(gravity());
    const KINSphere shieldSphere = sphereAt(KINVector(0, 0), 200, NON_SOLID);
    KINShape* shield = system->addShape(KINObjectLocker(shieldSphere, XY_LOCK, XY_LOCK, XY_LOCK));
    KINShape* blob = add(sphereAt(KINVector(210, 0), 20, SOLID, 4, KINVector(-50, 0)));
    system->lockContacts();
    system->step(0.01);
    expectVector(shield->position(), 0, 0, 0);
    expectVector(shield->velocity(), 0, 0, 0);
    EXPECT_LT(blob->velocity().x(), -50);
    EXPECT_TRUE(system->collisions().empty());
    ASSERT_EQ(system->overlaps().size(), 1u);
    const KINShapePair& pair = system->overlaps()[0];
    EXPECT_TRUE((pair.first() == shield && pair.second() == blob) || (pair.first() == blob && pair.second() == shield));
    system->unlockContacts();
    EXPECT_TRUE(system->overlaps().empty());
}

// The third sphere shares its x range with the others but lies 300 away on y, so it must not
// appear in a pair. The first two are parted from 15 to the sum of their radii.
TEST_F(KINSystemTest, StepSeparatesAndRecordsTouchingSpheres)
{
    KINShape* a = add(sphereAt(KINVector(0, 0), 10));
    KINShape* b = add(sphereAt(KINVector(15, 0), 10));
    add(sphereAt(KINVector(5, 300), 10)); // overlaps on x only
    system->step(0.01);
    ASSERT_EQ(system->collisions().size(), 1u);
    EXPECT_TRUE(system->overlaps().empty());
    const KINShapePair& pair = system->collisions()[0];
    EXPECT_TRUE((pair.first() == a && pair.second() == b) || (pair.first() == b && pair.second() == a));
    EXPECT_DOUBLE_EQ(a->position().to(b->position()).length(), 20);
}

// The lock is taken before advance, so contacts of the inner steps remain readable and not just
// those of the last one.
TEST_F(KINSystemTest, AContactOfEveryStepIsRecorded)
{
    addTouchingPair();
    system->lockContacts();
    system->advance(0.02, 2);
    EXPECT_EQ(system->collisions().size(), 1u); // parted by the first step

    KINShape* c = add(sphereAt(KINVector(500, 500), 10, SOLID, 1, KINVector(-100, 0)));
    KINObjectLocker wall(sphereAt(KINVector(485, 500), 10), XY_LOCK, XY_LOCK, XY_LOCK);
    system->addShape(wall);
    // The wall refuses its half of the push, so c is moved by half the overlap and still touches
    // in the second step. Two steps add two pairs to the one already there, which makes 3.
    system->advance(0.02, 2); // c keeps pressing against the wall
    EXPECT_EQ(system->collisions().size(), 3u);
    for (std::size_t i = 1; i < 3; ++i)
    {
        const KINShapePair& pair = system->collisions()[i];
        EXPECT_TRUE(pair.first() == c || pair.second() == c);
    }
    system->unlockContacts();
    EXPECT_TRUE(system->collisions().empty());
}

// A step does not empty the lists of the step before, so three steps leave three pairs. All of
// them name c, and its count follows.
TEST_F(KINSystemTest, ListsAccumulateWithoutALock)
{
    KINShape* c = add(sphereAt(KINVector(0, 0), 10, SOLID, 1, KINVector(-100, 0)));
    system->addShape(KINObjectLocker(sphereAt(KINVector(-15, 0), 10), XY_LOCK, XY_LOCK, XY_LOCK));
    system->advance(0.03, 3);
    EXPECT_EQ(system->collisions().size(), 3u);
    EXPECT_EQ(c->pairCount(), 3);
}

// Locks are counted: 1, then 2, back to 1 with both pairs kept, and 0 with the lists emptied.
// Emptying them destroys the pairs, so the count of c returns to 0.
TEST_F(KINSystemTest, NestedLocksKeepThePairsUntilTheOutermostUnlock)
{
    KINShape* c = add(sphereAt(KINVector(0, 0), 10, SOLID, 1, KINVector(-100, 0)));
    system->addShape(KINObjectLocker(sphereAt(KINVector(-15, 0), 10), XY_LOCK, XY_LOCK, XY_LOCK));
    system->lockContacts();
    system->step(0.01);
    system->lockContacts();
    system->step(0.01);
    system->unlockContacts();
    EXPECT_EQ(system->collisions().size(), 2u);
    system->unlockContacts();
    EXPECT_TRUE(system->collisions().empty());
    EXPECT_EQ(c->pairCount(), 0);
}

TEST_F(KINSystemTest, UnlockWithoutLockEmptiesNothing)
{
    system->addShape(KINObjectLocker(sphereAt(KINVector(-15, 0), 10), XY_LOCK, XY_LOCK, XY_LOCK));
    add(sphereAt(KINVector(0, 0), 10, SOLID, 1, KINVector(-100, 0)));
    system->unlockContacts(); // count -1
    system->step(0.01);
    EXPECT_EQ(system->collisions().size(), 1u);
    // The lists are emptied by an unlock that arrives at exactly 0. Here the lock brings the count
    // from -1 to 0, which empties nothing, and the unlock goes past it to -1, so the pair stays.
    // The next two locks reach 1, and the single unlock then lands on 0.
    system->lockContacts();
    system->unlockContacts(); // back to -1
    EXPECT_EQ(system->collisions().size(), 1u);
    system->lockContacts();
    system->lockContacts();
    system->unlockContacts(); // 0
    EXPECT_TRUE(system->collisions().empty());
}

// Membership goes by address: the stranger has the same values as the kept sphere and is refused
// all the same. A refused removal leaves the list as it was.
TEST_F(KINSystemTest, RemovalsOfWhatTheSystemDoesNotHoldAreRefused)
{
    KINShape* kept = add(sphereAt(KINVector(), 1));
    KINSphere stranger = sphereAt(KINVector(), 1);
    expectReport([&] { system->removeShape(&stranger); }, "Shape not in system.", "kinsystem.cpp");
    KINVortex* vortex = system->addVortex(gravity());
    KINVortex strangeVortex = gravity();
    expectReport([&] { system->removeVortex(&strangeVortex); }, "Vortex not in system.", "kinsystem.cpp");
    ASSERT_EQ(system->shapes().size(), 1u);
    EXPECT_EQ(system->shapes()[0], kept);
    system->removeVortex(vortex);
    // A removed vortex counts as foreign from then on, so a second removal is refused like that of
    // a stranger.
    expectReport([&] { system->removeVortex(vortex); }, "Vortex not in system.", "kinsystem.cpp");
}

TEST_F(KINSystemTest, AShapeInAContactPairCannotBeRemoved)
{
    addTouchingPair();
    system->lockContacts();
    system->step(0.01);
    ASSERT_EQ(system->collisions().size(), 1u);
    // The pointer is taken out before the unlock, because the pair it comes from is gone
    // afterwards.
    KINShape* named = system->collisions()[0].first();
    expectReport([&] { system->removeShape(named); }, "Shape still in a contact pair.", "kinsystem.cpp");
    // Emptying the lists brings the shape's pair count down to 0, and that is what makes the
    // removal below possible.
    system->unlockContacts();
    system->removeShape(named);
    EXPECT_EQ(system->shapes().size(), 1u);
}

// The shape is accepted with its bad force lock; the error appears once the step sets the force
// through the locker.
TEST_F(KINSystemTest, ABadLockStopsTheStep)
{
    system->addShape(KINObjectLocker(sphereAt(KINVector(), 1), NO_LOCK, NO_LOCK, 5));
    expectReport([&] { system->step(0.01); }, "Unknown lock.", "kinlocker.cpp");
}

// This test stands outside the fixture because it destroys the system itself, and the fixture's
// destructor would do so a second time.
TEST(KINSystem, DestroyingASystemFreesWhatItStillHolds)
{
    // Checked by the leak sanitizer: the shapes, the vortex and the pairs go with the system.
    KINSystem* system = createSystem();
    system->addShape(sphereAt(KINVector(0, 0), 10));
    system->addShape(sphereAt(KINVector(15, 0), 10));
    system->addVortex(gravity());
    // The lock is never released, so the system is destroyed while its list still holds a pair
    // that names both spheres.
    system->lockContacts();
    system->step(0.01);
    EXPECT_EQ(system->collisions().size(), 1u);
    destroySystem(system);
}
