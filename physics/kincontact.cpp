/*
 * Finds and resolves contacts between pairs of shapes inside a group. testGroup hands each pair to
 * testPair, which picks a routine by the two shape IDs; sphere against box is further split by
 * where the centre lies around the box. Each routine first measures the overlap and stops if there
 * is none, then either records an overlap or goes through separate, which moves both shapes,
 * bounces them and records a collision. Shapes are changed at once, so the result depends on the
 * order of the pairs.
 */
#include "physics/kincontact.h"

#include "physics/kinshape.h"

#include "foundation/dbgexception.h"

#include <cmath>

namespace
{
bool bothSolid(const KINShape* a, const KINShape* b)
{
    // One shape that is not SOLID is enough to turn a contact into a mere overlap.
    return a->solid() == SOLID && b->solid() == SOLID;
}

// Moves a by -s and b by +s, bounces them along n and records a collision.
void separate(KINShape* a, KINShape* b, const KINVector& s, const KINVector& n,
              std::vector<KINShapePair>& collisions)
{
    // The direction of s must run from a to b, otherwise the shapes would be pushed deeper into
    // each other.
    a->setPosition(a->position() - s);
    b->setPosition(b->position() + s);
    bounce(a, b, n);
    collisions.emplace_back(a, b);
}

void sphereContact(KINShape* a, KINShape* b, std::vector<KINShapePair>& collisions,
                   std::vector<KINShapePair>& overlaps)
{
    KINVector d = b->position() - a->position();
    const double dist = d.length();
    const double r = a->radius() + b->radius();
    // Spheres that only touch, with dist equal to r, are no contact, and neither is a distance
    // that is NaN.
    if (!(dist < r))
        return;
    if (!bothSolid(a, b))
    {
        overlaps.emplace_back(a, b);
        return;
    }
    // Coincident centres have no direction between them: part them along x.
    if (dist == 0.0)
        d = KINVector(1.0, 0.0);
    // Each sphere takes half the overlap: radii 2 and 3 with centres 4 apart give 0.5 each, which
    // leaves the centres 5 apart.
    const double h = (r - dist) * 0.5;
    separate(a, b, h * d.normalized(), d, collisions);
}

// The direction out of the box at a corner, for a sphere centred exactly on it.
KINVector cornerDiagonal(int corner)
{
    switch (corner)
    {
    case TOP_LEFT_CORNER:
        return KINVector(-1.0, 1.0);
    case TOP_RIGHT_CORNER:
        return KINVector(1.0, 1.0);
    case BOTTOM_LEFT_CORNER:
        return KINVector(-1.0, -1.0);
    // boxContact passes just the four corner IDs, so this is the bottom-right one.
    default:
        return KINVector(1.0, -1.0);
    }
}

void cornerContact(KINShape* box, KINShape* sphere, int corner, std::vector<KINShapePair>& collisions,
                   std::vector<KINShapePair>& overlaps)
{
    const KINVector& c = sphere->position();
    // The sphere's centre lies diagonally off the box here, so the corner is the nearest point of
    // the box and d is the direction of the push.
    KINVector d = c - box->boundingBox().corner(corner);
    const double dist = d.length();
    const double r = sphere->radius();
    if (!(dist < r))
        return;
    if (!bothSolid(box, sphere))
    {
        overlaps.emplace_back(box, sphere);
        return;
    }
    if (dist == 0.0)
        d = cornerDiagonal(corner);
    const double h = (r - dist) * 0.5;
    separate(box, sphere, h * d.normalized(), d, collisions);
}

enum FaceAxis
{
    X_FACE,
    Y_FACE
};

void faceContact(KINShape* box, KINShape* sphere, FaceAxis axis, double face, std::vector<KINShapePair>& collisions,
                 std::vector<KINShapePair>& overlaps)
{
    const KINVector& c = sphere->position();
    // The centre is on or beyond this face, so the distance to it alone decides. With the top face
    // at 2, a centre at y = 2.5 and radius 1, the gap is 0.5 and each shape moves 0.25.
    const double gap = std::fabs((axis == X_FACE ? c.x() : c.y()) - face);
    const double r = sphere->radius();
    if (!(gap < r))
        return;
    if (!bothSolid(box, sphere))
    {
        overlaps.emplace_back(box, sphere);
        return;
    }
    const KINVector& p = box->position();
    KINVector n;
    // The sign of the normal comes from comparing the two positions, not from which face was
    // passed in.
    if (axis == Y_FACE)
        n = p.y() < c.y() ? KINVector(0.0, 1.0) : KINVector(0.0, -1.0);
    else
        n = p.x() < c.x() ? KINVector(1.0, 0.0) : KINVector(-1.0, 0.0);
    const double h = (r - gap) * 0.5;
    separate(box, sphere, h * n.normalized(), n, collisions);
}

void boxContact(KINShape* box, KINShape* sphere, std::vector<KINShapePair>& collisions,
                std::vector<KINShapePair>& overlaps)
{
    // Both b and the face coordinate are read before anything moves; the face is passed by value.
    const KINBox& b = box->boundingBox();
    switch (b.pointClass(sphere->position()))
    {
    case 0:
        return cornerContact(box, sphere, TOP_LEFT_CORNER, collisions, overlaps);
    case 1:
        return faceContact(box, sphere, Y_FACE, b.yInterval().max(), collisions, overlaps);
    case 2:
        return cornerContact(box, sphere, TOP_RIGHT_CORNER, collisions, overlaps);
    case 3:
        return faceContact(box, sphere, X_FACE, b.xInterval().min(), collisions, overlaps);
    case 5:
        return faceContact(box, sphere, X_FACE, b.xInterval().max(), collisions, overlaps);
    case 6:
        return cornerContact(box, sphere, BOTTOM_LEFT_CORNER, collisions, overlaps);
    case 7:
        return faceContact(box, sphere, Y_FACE, b.yInterval().min(), collisions, overlaps);
    case 8:
        return cornerContact(box, sphere, BOTTOM_RIGHT_CORNER, collisions, overlaps);
    // Class 4, a centre strictly inside the box, matches no face or corner and is reported as an
    // error.
    default:
        DBG_ERROR("Centrum of sphere inside box.");
    }
}

void boxBoxContact(KINShape* a, KINShape* b, std::vector<KINShapePair>& collisions,
                   std::vector<KINShapePair>& overlaps)
{
    const KINBox i = a->boundingBox().intersection(b->boundingBox());
    const KINInterval& x = i.xInterval();
    const KINInterval& y = i.yInterval();
    // Disjoint boxes yield [0, 0] on an axis and boxes that share a side yield an interval of zero
    // width, so this one test rejects both.
    if (x.min() == x.max() || y.min() == y.max())
        return;
    if (!bothSolid(a, b))
    {
        overlaps.emplace_back(a, b);
        return;
    }
    const double wx = x.max() - x.min();
    const double wy = y.max() - y.min();
    KINVector n;
    double h = 0.0;
    // Boxes part along the axis with the smaller overlap, the shortest way out. Overlaps of 1 in x
    // and 3 in y move each box 0.5 along x; equal overlaps go to y.
    if (wx < wy)
    {
        n = a->position().x() < b->position().x() ? KINVector(1.0, 0.0) : KINVector(-1.0, 0.0);
        h = 0.5 * wx;
    }
    else
    {
        n = a->position().y() < b->position().y() ? KINVector(0.0, 1.0) : KINVector(0.0, -1.0);
        h = 0.5 * wy;
    }
    separate(a, b, h * n.normalized(), n, collisions);
}
} // namespace

void testGroup(const KINGroup& group, std::vector<KINShapePair>& collisions, std::vector<KINShapePair>& overlaps)
{
    for (std::size_t i = 0; i < group.size(); ++i)
    {
        // Starting at i + 1 visits each pair once and never pairs an entry with itself: three
        // shapes give (0,1), (0,2), (1,2). Later pairs see positions and velocities already
        // changed by earlier ones.
        for (std::size_t j = i + 1; j < group.size(); ++j)
            testPair(group[i], group[j], collisions, overlaps);
    }
}

void testPair(KINShape* a, KINShape* b, std::vector<KINShapePair>& collisions, std::vector<KINShapePair>& overlaps)
{
    const int idA = a->shapeID();
    const int idB = b->shapeID();
    // The box routines expect the box first, so a sphere and box are swapped when needed and their
    // recorded pair has the box first whatever the order of the arguments.
    if (idA == SPHERE_SHAPE && idB == SPHERE_SHAPE)
        sphereContact(a, b, collisions, overlaps);
    else if (idA == SPHERE_SHAPE && idB == BOX_SHAPE)
        boxContact(b, a, collisions, overlaps);
    else if (idA == BOX_SHAPE && idB == SPHERE_SHAPE)
        boxContact(a, b, collisions, overlaps);
    else if (idA == BOX_SHAPE && idB == BOX_SHAPE)
        boxBoxContact(a, b, collisions, overlaps);
    else
        DBG_ERROR("Unknown Shape.");
}

void bounce(KINShape* a, KINShape* b, const KINVector& n)
{
    const KINVector ua = n.projection(a->velocity());
    const KINVector ub = n.projection(b->velocity());
    const double ma = a->mass();
    const double mb = b->mass();
    // The common velocity along n, weighted by mass. The masses must not add up to zero, since
    // their sum is the divisor.
    const KINVector vc = (ma * ua + mb * ub) / (mb + ma);
    // Each velocity is mirrored about vc, which keeps momentum and kinetic energy. Masses 1 and 3
    // with speeds 4 and 0 give vc = 1 and new speeds -2 and 2.
    const KINVector ua2 = vc - (ua - vc);
    const KINVector ub2 = vc - (ub - vc);
    // Adding just the change along n leaves the component across n as it was.
    a->setVelocity(a->velocity() + (ua2 - ua));
    b->setVelocity(b->velocity() + (ub2 - ub));
}
