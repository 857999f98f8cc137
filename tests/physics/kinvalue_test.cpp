/*
 * Checks the value types and force laws of the physics against numbers worked out by hand:
 * vectors, intervals, boxes, vortices and springs. Two local helpers turn bare coefficients into
 * laws and laws into vortices, with a default centre at the origin and radii from 1 to 1000000.
 * Expected zeros are often compared with a tolerance of 0, so that a tiny or undefined result does
 * not pass.
 */
#include "kintesting.h"

#include <cmath>
#include <limits>

namespace
{
const double kPi = 3.141592653589793;

KINLaw law(double c0, double c1, double c2, double c3)
{
    // The coefficients go from the constant term up to the cubic one. A vortex evaluates them in
    // the inverse distance, a spring in the distance itself.
    KINLaw l;
    l.setCoefficients(c0, c1, c2, c3);
    return l;
}

KINVortex vortex(const KINLaw& radial, const KINLaw& tangential, double minimumRadius = 1.0,
                 double maximumRadius = 1000000.0, const KINVector& centre = KINVector())
{
    return KINVortex(centre, radial, tangential, minimumRadius, maximumRadius);
}
} // namespace

TEST(KINVector, Arithmetic)
{
    const KINVector v(3, 4);
    const KINVector w(1, -2);
    EXPECT_EQ(v.length(), 5.0);
    EXPECT_EQ(v.squaredLength(), 25.0);
    EXPECT_EQ(v.dot(w), -5.0);
    expectVector(v + w, 4, 2);
    expectVector(v - w, 2, 6);
    expectVector(-v, -3, -4);
    expectVector(v * 2, 6, 8);
    expectVector(0.5 * v, 1.5, 2);
    expectVector(v / 2, 1.5, 2);
    expectVector(v.to(w), -2, -6);
    expectVector(v.normalized(), 0.6, 0.8);
    // The receiver is the axis and the argument is what gets projected: (3, 4) dot (2, 0) is 6,
    // divided by the squared length 4 gives 1.5, and 1.5 times (2, 0) is (3, 0).
    expectVector(KINVector(2, 0).projection(v), 3, 0);
    expectVector(KINVector(1, 1).projection(KINVector(2, 0)), 1, 1);
}

TEST(KINVector, RotationTurnsCounterClockwiseWithRounding)
{
    // The double nearest to a quarter turn is not exact, so its cosine is about 6.1e-17. The test
    // holds on to that residue: a rotation that snapped it to zero would fail here.
    const KINVector r = KINVector(1, 0).rotated(kPi / 2);
    EXPECT_NE(r.x(), 0.0);
    EXPECT_NEAR(r.x(), 6.1e-17, 1e-17);
    EXPECT_EQ(r.y(), 1.0);
    expectVector(KINVector(2, 1).rotated(kPi), -2, -1);
}

TEST(KINVector, ZeroVectorHasNoDirection)
{
    const KINVector zero;
    // Dividing by the zero length would give NaN, which fails even the exact comparison with 0.
    expectVector(zero.normalized(), 0, 0, 0);
    expectVector(zero.projection(KINVector(3, 4)), 0, 0, 0);
    EXPECT_TRUE(std::isfinite(zero.normalized().x()));
}

TEST(KINInterval, Intersection)
{
    struct Case
    {
        KINInterval a, b;
        double min, max;
    };
    const Case cases[] = {
        {{0, 2}, {2, 5}, 2, 2},  // touching
        {{0, 1}, {3, 4}, 0, 0},  // apart: [0, 0], not an empty interval
        {{3, 4}, {0, 1}, 0, 0},
        {{0, 10}, {2, 5}, 2, 5}, // inside
        {{-4, 3}, {1, 8}, 1, 3},
    };
    for (const Case& c : cases)
    {
        // Intervals that lie apart give the same [0, 0] as two that touch at 0, so the result
        // alone cannot tell these cases apart.
        const KINInterval i = c.a.intersection(c.b);
        EXPECT_EQ(i.min(), c.min);
        EXPECT_EQ(i.max(), c.max);
    }
}

TEST(KINBox, IntersectionCornersAndPointClasses)
{
    const KINBox box(KINInterval(0, 10), KINInterval(0, 6));
    const KINBox other(KINInterval(8, 20), KINInterval(-5, 2));
    const KINBox i = box.intersection(other);
    EXPECT_EQ(i.xInterval().min(), 8);
    EXPECT_EQ(i.xInterval().max(), 10);
    EXPECT_EQ(i.yInterval().min(), 0);
    EXPECT_EQ(i.yInterval().max(), 2);

    expectVector(box.corner(TOP_LEFT_CORNER), 0, 6, 0);
    expectVector(box.corner(TOP_RIGHT_CORNER), 10, 6, 0);
    expectVector(box.corner(BOTTOM_LEFT_CORNER), 0, 0, 0);
    expectVector(box.corner(BOTTOM_RIGHT_CORNER), 10, 0, 0);
    for (int id : {0, 5})
        expectReport([&] { box.corner(id); }, "Unknown corner.", "kinbox.cpp");

    struct Case
    {
        KINVector p;
        int pointClass;
    };
    // The classes count row by row from the top left: 0 to 2 above the box, 3 to 5 level with it,
    // 6 to 8 below, with 4 inside. A point on a side counts as beyond it, so (5, 6) on the top
    // side is 1, not 4.
    const Case cases[] = {
        {{-1, 7}, 0}, {{5, 7}, 1},  {{11, 7}, 2}, {{-1, 3}, 3}, {{5, 3}, 4},   {{11, 3}, 5},
        {{-1, -1}, 6}, {{5, -1}, 7}, {{11, -1}, 8},
        {{0, 3}, 3},   // on the left side: outside it
        {{0, 6}, 0},   // exactly the top-left corner
        {{10, 0}, 8},  // exactly the bottom-right corner
        {{5, 6}, 1},   // on the top side
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.pointClass(c.p), c.pointClass) << c.p.x() << ", " << c.p.y();
}

TEST(KINVortex, ActsBetweenItsRadiiInclusive)
{
    const KINVortex v = vortex(law(-15, 0, 0, 0), KINLaw());
    // A negative radial strength pulls towards the centre. The distances here are exactly the two
    // radii, and both still feel the full 15.
    expectVector(v.radialForce(KINVector(1, 0)), -15, 0);
    expectVector(v.radialForce(KINVector(0, -1000000)), 0, 15);
    expectVector(v.radialForce(KINVector(0.5, 0)), 0, 0, 0);
    expectVector(v.radialForce(KINVector(0, 0)), 0, 0, 0);
    expectVector(v.radialForce(KINVector(1000001, 0)), 0, 0, 0);
    // A NaN distance compares false with both radii, so a range check that only looks for points
    // outside would let it through and spread NaN into the force.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    expectVector(v.radialForce(KINVector(nan, 0)), 0, 0, 0);

    // A constant pull of 15 towards the centre everywhere inside; no tangential force.
    for (const KINVector& p : {KINVector(300, 400), KINVector(-20, 7), KINVector(5000, -12000)})
    {
        // The dot product with the outward direction equals minus the full length, so the force
        // has no sideways part.
        const KINVector f = v.radialForce(p);
        EXPECT_NEAR(f.length(), 15, 1e-12);
        EXPECT_NEAR(f.dot(p.normalized()), -15, 1e-12);
        expectVector(v.tangentialForce(p), 0, 0, 0);
    }
}

TEST(KINVortex, LawsAreCubicsInTheInverseDistance)
{
    // At r = 2: q = 0.5 and 4 q^3 + 3 q^2 + 2 q + 1 = 3.25.
    const KINVortex v = vortex(law(1, 2, 3, 4), law(1, 2, 3, 4), 1.0, 100.0, KINVector(10, 10));
    expectVector(v.radialForce(KINVector(12, 10)), 3.25, 0);
    expectVector(v.tangentialForce(KINVector(12, 10)), 0, 3.25); // counter-clockwise
    // The offset from the centre is (0, -2); a quarter turn counter-clockwise takes its direction
    // (0, -1) to (1, 0).
    expectVector(v.tangentialForce(KINVector(10, 8)), 3.25, 0);
}

TEST(KINVortex, CentreInsideAZeroMinimumRadiusFeelsNothing)
{
    // With a minimum radius of 0 the centre lies within the range, yet it has no direction to push
    // along, so the force has to be zero despite the constant laws.
    const KINVortex v = vortex(law(-15, 0, 0, 0), law(2, 0, 0, 0), 0.0);
    expectVector(v.radialForce(KINVector()), 0, 0, 0);
    expectVector(v.tangentialForce(KINVector()), 0, 0, 0);
}

TEST(KINVortex, CloneAndSetRadialLaw)
{
    KINVortex v = vortex(law(-15, 0, 0, 0), KINLaw());
    KINVortex* copy = v.clone();
    // The law changes after the cloning, so the copy still pulling with 15 shows that it holds its
    // own law.
    v.setRadialLaw(law(-30, 0, 0, 0));
    expectVector(copy->radialForce(KINVector(10, 0)), -15, 0);
    expectVector(v.radialForce(KINVector(10, 0)), -30, 0);
    delete copy;
}

TEST(KINSpring, ForceOnBothShapes)
{
    // The result is the force on the shape at the first position. A positive strength pushes it
    // away from the second: 10 times (-0.6, -0.8) is (-6, -8), and swapping the positions flips
    // the sign.
    expectVector(springForce(law(10, 0, 0, 0), KINVector(0, 0), KINVector(3, 4)), -6, -8);
    expectVector(springForce(law(10, 0, 0, 0), KINVector(3, 4), KINVector(0, 0)), 6, 8);
    // A law in r: strength -5 at r = 5 pulls together.
    expectVector(springForce(law(0, -1, 0, 0), KINVector(0, 0), KINVector(3, 4)), 3, 4);
    const KINVector same = springForce(law(10, 0, 0, 0), KINVector(1, 1), KINVector(1, 1));
    expectVector(same, 0, 0, 0);
}
