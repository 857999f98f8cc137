/*
 * Drives testPair, testGroup and bounce with hand-placed spheres, boxes and locked shapes, then
 * compares positions, velocities and recorded pairs with values worked out by hand. A contact
 * between two solid shapes moves them apart, bounces them along the line of contact and adds a
 * pair to the collisions. A contact with a non-solid shape goes to the overlaps and changes
 * neither shape. The lists grow across calls on one Contacts, so a test that checks an index or a
 * size relies on what it ran before. Shapes are declared ahead of the Contacts that name them, so
 * that the pairs are destroyed first.
 */
#include "kintesting.h"

#include <cmath>
#include <random>

namespace
{
// Shapes of one contact test and the lists they fill.
struct Contacts
{
    std::vector<KINShapePair> collisions;
    std::vector<KINShapePair> overlaps;

    // Passes the shapes in the order given, which the pair keeps for two spheres or two boxes.
    // Results are appended, so a second call adds to what the first one left.
    void test(KINShape& a, KINShape& b) { testPair(&a, &b, collisions, overlaps); }
};

// Compares addresses, not values: two equal spheres are still different shapes here, and swapping
// first and second fails.
void expectPair(const KINShapePair& pair, const KINShape& first, const KINShape& second)
{
    EXPECT_EQ(pair.first(), &first);
    EXPECT_EQ(pair.second(), &second);
}
} // namespace

// A pair raises the count of the shapes it names and lowers it when it lets go, so the count tells
// whether a shape is still named somewhere. A null second shape is allowed and is not counted.
TEST(KINShapePair, CountsThePairsThatNameAShape)
{
    KINSphere a = sphereAt(KINVector(), 1);
    KINSphere b = sphereAt(KINVector(), 1);
    KINSphere c = sphereAt(KINVector(), 1);
    {
        // The inner block ends the life of the pairs before the shapes, so the counts after it
        // show that the destructor gives back what construction and copying took.
        KINShapePair ab(&a, &b);
        EXPECT_EQ(a.pairCount(), 1);
        EXPECT_EQ(b.pairCount(), 1);
        KINShapePair copy(ab);
        EXPECT_EQ(a.pairCount(), 2);
        KINShapePair cNull(&c, nullptr);
        EXPECT_EQ(c.pairCount(), 1);
        // Assignment must release the old shapes and take the new one: a and b fall from 2 to 1,
        // while c rises from 1 to 2.
        copy = cNull;
        EXPECT_EQ(a.pairCount(), 1);
        EXPECT_EQ(b.pairCount(), 1);
        EXPECT_EQ(c.pairCount(), 2);
        // Self-assignment must leave both the count and the names as they were.
        copy = copy;
        EXPECT_EQ(c.pairCount(), 2);
        EXPECT_EQ(copy.first(), &c);
        EXPECT_EQ(copy.second(), nullptr);
    }
    EXPECT_EQ(a.pairCount(), 0);
    EXPECT_EQ(b.pairCount(), 0);
    EXPECT_EQ(c.pairCount(), 0);
}

// The centres are 15 apart and the radii add up to 20, so the overlap is 5 and each sphere moves
// 2.5. Afterwards they stand exactly 20 apart.
TEST(KINContact, TouchingSolidSpheresArePushedApartByHalfTheOverlapEach)
{
    KINSphere a = sphereAt(KINVector(0, 0), 10);
    KINSphere b = sphereAt(KINVector(15, 0), 10);
    Contacts contacts;
    contacts.test(a, b);
    expectVector(a.position(), -2.5, 0);
    expectVector(b.position(), 17.5, 0);
    ASSERT_EQ(contacts.collisions.size(), 1u);
    expectPair(contacts.collisions[0], a, b);
    EXPECT_TRUE(contacts.overlaps.empty());
}

// The offset (12, 16) has length 20, equal to 10 + 10, so the distance has to be strictly smaller
// than the sum to count. The zero tolerance also rules out a tiny push.
TEST(KINContact, SpheresAtTheSumOfTheirRadiiDoNotTouch)
{
    KINSphere a = sphereAt(KINVector(0, 0), 10);
    KINSphere b = sphereAt(KINVector(12, 16), 10);
    Contacts contacts;
    contacts.test(a, b);
    expectVector(a.position(), 0, 0, 0);
    expectVector(b.position(), 12, 16, 0);
    EXPECT_TRUE(contacts.collisions.empty());
    EXPECT_TRUE(contacts.overlaps.empty());
}

// One non-solid shape is enough to make the contact an overlap, whichever place it takes in the
// call. The unchanged velocities show that no bounce happens either, and the pair follows the
// order of the call.
TEST(KINContact, NonSolidContactIsAnOverlapAndMovesNothing)
{
    for (int order = 0; order < 2; ++order)
    {
        KINSphere solid = sphereAt(KINVector(0, 0), 10, SOLID, 1, KINVector(5, 0));
        KINSphere ghost = sphereAt(KINVector(15, 0), 10, NON_SOLID, 1, KINVector(-5, 0));
        Contacts contacts;
        if (order == 0)
            contacts.test(solid, ghost);
        else
            contacts.test(ghost, solid);
        expectVector(solid.position(), 0, 0, 0);
        expectVector(ghost.position(), 15, 0, 0);
        expectVector(solid.velocity(), 5, 0, 0);
        expectVector(ghost.velocity(), -5, 0, 0);
        EXPECT_TRUE(contacts.collisions.empty());
        ASSERT_EQ(contacts.overlaps.size(), 1u);
        if (order == 0)
            expectPair(contacts.overlaps[0], solid, ghost);
        else
            expectPair(contacts.overlaps[0], ghost, solid);
    }
}

// With equal centres there is no direction to push along, so x is used instead of dividing by a
// zero length. The overlap is 10 + 6 = 16, hence 8 each: a goes from 3 to -5 and b from 3 to 11.
// The bounce uses the same axis, so the equal masses swap their x velocities and keep y.
TEST(KINContact, CoincidentCentresPartAlongX)
{
    KINSphere a = sphereAt(KINVector(3, 4), 10, SOLID, 1, KINVector(1, 2));
    KINSphere b = sphereAt(KINVector(3, 4), 6, SOLID, 1, KINVector(-3, 5));
    Contacts contacts;
    contacts.test(a, b);
    expectVector(a.position(), -5, 4);
    expectVector(b.position(), 11, 4);
    expectVector(a.velocity(), -3, 2);
    expectVector(b.velocity(), 1, 5);
    EXPECT_EQ(contacts.collisions.size(), 1u);
}

// The expected values follow from the common velocity along the normal, vc = (ma * va + mb * vb) /
// (ma + mb), with each component v becoming 2 * vc - v. For masses 1 and 3 with 4 and 0, vc is 4 /
// 4 = 1, which gives 2 - 4 = -2 and 2 - 0 = 2.
TEST(KINBounce, ExchangesTheNormalComponents)
{
    struct Case
    {
        double ma, mb;
        KINVector va, vb, n;
        KINVector expectedA, expectedB;
    };
    const Case cases[] = {
        // Equal masses swap the components along the normal.
        {1, 1, {10, 0}, {-10, 5}, {1, 0}, {-10, 0}, {10, 5}},
        // vc = 1: 4 and 0 become -2 and 2.
        {1, 3, {4, 0}, {0, 0}, {2, 0}, {-2, 0}, {2, 0}},
        // Only the component along a slanted normal changes; its length does not matter.
        {1, 1, {1, 0}, {0, 0}, {3, 3}, {0.5, -0.5}, {0.5, 0.5}},
        // No test whether they approach: separating spheres bounce too.
        {1, 1, {-1, 0}, {1, 0}, {1, 0}, {1, 0}, {-1, 0}},
    };
    for (const Case& c : cases)
    {
        // Both spheres share one centre, because bounce takes its direction from the normal passed
        // in and not from the positions.
        KINSphere a = sphereAt(KINVector(), 1, SOLID, c.ma, c.va);
        KINSphere b = sphereAt(KINVector(), 1, SOLID, c.mb, c.vb);
        bounce(&a, &b, c.n);
        expectVector(a.velocity(), c.expectedA.x(), c.expectedA.y());
        expectVector(b.velocity(), c.expectedB.x(), c.expectedB.y());
    }
}

TEST(KINBounce, ConservesMomentumAlongTheNormalAndKeepsTheRest)
{
    // A fixed seed repeats the same sequence of engine values, so a failure can be reproduced.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    std::uniform_real_distribution<double> mass(0.1, 10.0);
    for (int i = 0; i < 1000; ++i)
    {
        const double ma = mass(random);
        const double mb = mass(random);
        const KINVector va(value(random), value(random));
        const KINVector vb(value(random), value(random));
        const KINVector n(value(random), value(random));
        KINSphere a = sphereAt(KINVector(), 1, SOLID, ma, va);
        KINSphere b = sphereAt(KINVector(), 1, SOLID, mb, vb);
        bounce(&a, &b, n);

        const KINVector u = n.normalized();
        // A quarter turn of the unit normal gives the direction along the surface, in which a
        // bounce must change nothing.
        const KINVector across = u.rotated(1.5707963267948966);
        // Rounding errors in a momentum grow with the masses and speeds, so the tolerance does
        // too: for masses 4 and 6 it is 1e-9 * 10 * 200 = 2e-6.
        const double scale = 1e-9 * (ma + mb) * 200;
        EXPECT_NEAR(ma * a.velocity().dot(u) + mb * b.velocity().dot(u), ma * va.dot(u) + mb * vb.dot(u), scale);
        EXPECT_NEAR(a.velocity().dot(across), va.dot(across), 1e-9);
        EXPECT_NEAR(b.velocity().dot(across), vb.dot(across), 1e-9);
        // Elastic: the kinetic energy stays.
        const double before = ma * va.squaredLength() + mb * vb.squaredLength();
        const double after = ma * a.velocity().squaredLength() + mb * b.velocity().squaredLength();
        // The factor one half is left out of both sums, since it would cancel, and the tolerance
        // is relative to the energy.
        EXPECT_NEAR(after, before, 1e-9 * before);
    }
}

// The lock drops the wall's half of the push and its new velocity, but the ball gets no extra
// share: with an overlap of 5 it moves 2.5 to 17.5, so the two still overlap by 2.5. The ball
// takes over the wall's velocity of 1, as it would from a free sphere of equal mass.
TEST(KINContact, LockedSphereStaysAndKeepsItsVelocity)
{
    const KINSphere wall = sphereAt(KINVector(0, 0), 10, SOLID, 1, KINVector(1, 0));
    KINObjectLocker locker(wall, XY_LOCK, XY_LOCK, NO_LOCK);
    KINSphere ball = sphereAt(KINVector(15, 0), 10, SOLID, 1, KINVector(-10, 0));
    Contacts contacts;
    contacts.test(locker, ball);
    expectVector(locker.position(), 0, 0, 0);
    expectVector(locker.velocity(), 1, 0, 0);
    expectVector(ball.position(), 17.5, 0);
    expectVector(ball.velocity(), 1, 0);
    ASSERT_EQ(contacts.collisions.size(), 1u);
    expectPair(contacts.collisions[0], locker, ball);
}

// The push runs along the axis on which the intersection is narrower, half of it to each box, away
// from the other one. For b at (8, 1), a ends at x = 5 and b begins at 3, so the intersection is 2
// wide and each box moves 1; y stays although the boxes overlap there as well.
TEST(KINContact, BoxesSeparateAlongTheirNarrowerOverlap)
{
    struct Case
    {
        KINVector b;
        double w, h;
        KINVector movedA, movedB;
    };
    // a is a 10 x 10 box at the origin.
    const Case cases[] = {
        {{8, 1}, 10, 10, {-1, 0}, {9, 1}},     // intersection 2 wide, 9 high
        {{-8, 2}, 10, 10, {1, 0}, {-9, 2}},
        {{1, 7}, 10, 10, {0, -1.5}, {1, 8.5}}, // 9 wide, 3 high
        {{1, -7}, 10, 10, {0, 1.5}, {1, -8.5}},
        {{5, 0}, 4, 6, {-1, 0}, {6, 0}},      // intersection 2 wide, 6 high
    };
    for (const Case& c : cases)
    {
        TestBox a(KINVector(0, 0), 10, 10);
        TestBox b(c.b, c.w, c.h);
        Contacts contacts;
        contacts.test(a, b);
        expectVector(a.position(), c.movedA.x(), c.movedA.y());
        expectVector(b.position(), c.movedB.x(), c.movedB.y());
        EXPECT_EQ(contacts.collisions.size(), 1u);
    }
}

// The first two boxes share the line x = 5, an intersection of zero width, which is no contact. It
// leaves the lists empty, so the pair with the ghost is the first overlap.
TEST(KINContact, BoxesThatOnlyTouchOrOverlapANonSolidBox)
{
    TestBox a(KINVector(0, 0), 10, 10);
    TestBox touching(KINVector(10, 3), 10, 10);
    TestBox ghost(KINVector(2, 2), 10, 10, NON_SOLID);
    Contacts contacts;
    contacts.test(a, touching);
    EXPECT_TRUE(contacts.collisions.empty());
    EXPECT_TRUE(contacts.overlaps.empty());
    contacts.test(a, ghost);
    expectVector(ghost.position(), 2, 2, 0);
    ASSERT_EQ(contacts.overlaps.size(), 1u);
    expectPair(contacts.overlaps[0], a, ghost);
}

// The push is half of radius minus distance to the nearest point of the box. For the centre (12.4,
// 6.8) that point is the corner (10, 5): the offset (2.4, 1.8) has length 3, the overlap is 1, and
// each shape moves 0.5 along (0.8, 0.6), that is by (0.4, 0.3). On the corner itself the distance
// is 0, so each moves 2 along the diagonal, or the square root of 2 on each axis.
TEST(KINContact, SphereAgainstBoxFacesAndCorners)
{
    struct Case
    {
        KINVector centre;
        KINVector movedBox, movedSphere;
    };
    // A 20 x 10 box at the origin: x [-10, 10], y [-5, 5]; spheres of radius 4.
    const Case cases[] = {
        {{0, 7}, {0, -1}, {0, 8}},     // above: top face, gap 2
        {{3, -8}, {0, 0.5}, {3, -8.5}}, // below: gap 3
        {{-12, 1}, {1, 0}, {-13, 1}},  // left face
        {{11, 0}, {-1.5, 0}, {12.5, 0}}, // right face
        {{12.4, 6.8}, {-0.4, -0.3}, {12.8, 7.1}}, // top-right corner, distance 3
        {{-12, -5}, {1, 0}, {-13, -5}}, // level with the bottom-left corner
        // Centred exactly on the top-left corner: parted along the corner's outward diagonal.
        {{-10, 5}, {std::sqrt(2.0), -std::sqrt(2.0)}, {-10 - std::sqrt(2.0), 5 + std::sqrt(2.0)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.centre.x() << ", " << c.centre.y());
        for (int order = 0; order < 2; ++order)
        {
            TestBox box(KINVector(0, 0), 20, 10);
            KINSphere sphere = sphereAt(c.centre, 4);
            Contacts contacts;
            if (order == 0)
                contacts.test(box, sphere);
            else
                contacts.test(sphere, box);
            expectVector(box.position(), c.movedBox.x(), c.movedBox.y());
            expectVector(sphere.position(), c.movedSphere.x(), c.movedSphere.y());
            ASSERT_EQ(contacts.collisions.size(), 1u);
            expectPair(contacts.collisions[0], box, sphere); // the box first, either way
        }
    }
}

// The first two centres lie exactly one radius from a face, which does not count. The other two
// are beside corners at distances 5 and about 4.61; for (-13.5, -8) the extents overlap on both
// axes, so comparing bounding boxes alone would report a contact.
TEST(KINContact, SphereClearOfABox)
{
    TestBox box(KINVector(0, 0), 20, 10);
    KINSphere ghost = sphereAt(KINVector(0, 7), 4, NON_SOLID);
    Contacts contacts;
    for (const KINVector& centre : {KINVector(0, 9), KINVector(14, 0), KINVector(13, 9), KINVector(-13.5, -8)})
    {
        KINSphere sphere = sphereAt(centre, 4);
        contacts.test(box, sphere);
        expectVector(sphere.position(), centre.x(), centre.y(), 0);
    }
    EXPECT_TRUE(contacts.collisions.empty());
    EXPECT_TRUE(contacts.overlaps.empty());

    // At a gap of 2 the ghost does touch, and the pair names the box first although the call does
    // not.
    contacts.test(ghost, box);
    ASSERT_EQ(contacts.overlaps.size(), 1u);
    expectPair(contacts.overlaps[0], box, ghost);
}

// The huge mass makes the box nearly immovable: the common velocity on y is about -5e-12, so the
// sphere leaves at 5 to within 1e-11, well inside the tolerance. The x component runs along the
// face and stays 3.
TEST(KINContact, BouncesOffABoxFace)
{
    TestBox box(KINVector(0, 0), 20, 10, SOLID, 1e12);
    KINSphere sphere = sphereAt(KINVector(0, 7), 4, SOLID, 1, KINVector(3, -5));
    Contacts contacts;
    contacts.test(box, sphere);
    expectVector(sphere.velocity(), 3, 5, 1e-9);
}

TEST(KINContact, Errors)
{
    TestBox box(KINVector(0, 0), 20, 10);
    KINSphere inside = sphereAt(KINVector(1, 1), 4);
    Contacts contacts;
    // A centre strictly inside the box is reported as an error instead of being pushed out.
    expectReport([&] { contacts.test(box, inside); }, "Centrum of sphere inside box.", "kincontact.cpp");

    // A sphere in all but its id, to show that the kind of contact is chosen by shapeID() and not
    // by the C++ type. It is tried as the first and as the second shape, since both ids have to be
    // recognised.
    struct OddShape : KINSphere
    {
        OddShape() : KINSphere(1, 1, SOLID, 0, KINVector(), KINVector(), KINVector(), 0, nullptr) {}
        int shapeID() const override { return 3; }
    };
    OddShape odd;
    KINSphere sphere = sphereAt(KINVector(), 1);
    expectReport([&] { contacts.test(odd, sphere); }, "Unknown Shape.", "kincontact.cpp");
    expectReport([&] { contacts.test(box, odd); }, "Unknown Shape.", "kincontact.cpp");
    EXPECT_TRUE(contacts.collisions.empty());
}

// Pairs are tested one after another on positions already changed. First a and b part to -2.5 and
// 17.5; then b and c are 12.5 apart, overlap by 7.5 and move 3.75 each, to 13.75 and 33.75. That
// brings b back within 16.25 of a, but the group gets a single pass, so no third collision
// appears.
TEST(KINContact, ThreeSpheresInARowMakeTwoContacts)
{
    KINSphere a = sphereAt(KINVector(0, 0), 10);
    KINSphere b = sphereAt(KINVector(15, 0), 10);
    KINSphere c = sphereAt(KINVector(30, 0), 10);
    Contacts contacts;
    testGroup({&a, &b, &c}, contacts.collisions, contacts.overlaps);
    ASSERT_EQ(contacts.collisions.size(), 2u);
    expectPair(contacts.collisions[0], a, b);
    expectPair(contacts.collisions[1], b, c);
    expectVector(a.position(), -2.5, 0);
    expectVector(b.position(), 13.75, 0);
    expectVector(c.position(), 33.75, 0);
}
