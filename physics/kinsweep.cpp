/*
 * Splits shapes into groups that may touch, so that closer tests need not compare every shape with
 * every other. It sweeps sorted box edges along one axis, cuts wherever no shape is open, and
 * repeats on each part along the other axis until a part no longer splits.
 */
#include "physics/kincontact.h"

#include "physics/kinshape.h"

#include "foundation/dbgexception.h"

#include <algorithm>

namespace
{
enum Axis
{
    X_AXIS = 1,
    Y_AXIS = 2
};

// Begin edges come before end edges of the same coordinate, so that every shape opens
// before it closes and a zero extent cannot drive the open count below 0.
struct SweepsBefore
{
    bool operator()(const KINEdge& a, const KINEdge& b) const
    {
        if (a < b)
            return true;
        if (b < a)
            return false;
        // Intervals that only touch stay together: with [0, 2] and [2, 5], the second opens at 2
        // before the first closes.
        return a.kind() == BEGIN_EDGE && b.kind() != BEGIN_EDGE;
    }
};

void appendGroups(const KINGroup& shapes, Axis axis, std::vector<KINGroup>& result)
{
    // A lone shape has no partner, so it is dropped here and does not reach the result.
    if (shapes.size() < 2)
        return;

    std::vector<KINEdge> edges;
    edges.reserve(2 * shapes.size());
    const int low = axis == X_AXIS ? LEFT_SIDE : BOTTOM_SIDE;
    const int high = axis == X_AXIS ? RIGHT_SIDE : TOP_SIDE;
    for (KINShape* shape : shapes)
    {
        edges.push_back(shape->edge(low));
        edges.push_back(shape->edge(high));
    }
    std::stable_sort(edges.begin(), edges.end(), SweepsBefore());

    std::vector<KINGroup> groups;
    KINGroup current;
    int open = 0;
    for (const KINEdge& edge : edges)
    {
        switch (edge.kind())
        {
        case BEGIN_EDGE:
            current.push_back(edge.owner());
            ++open;
            break;
        case END_EDGE:
            // No shape is open here, so a gap follows. Intervals [0, 4], [3, 6] and [8, 9] close
            // at 6 and at 9, giving a group of two and a group of one.
            if (--open == 0)
            {
                groups.push_back(std::move(current));
                current.clear();
            }
            break;
        default:
            DBG_ERROR("Unknoen edge type.");
        }
    }

    // The shapes came from one unbroken stretch in x and now form one in y too, so neither axis
    // can split them further.
    if (groups.size() == 1 && axis == Y_AXIS)
    {
        result.push_back(std::move(groups.front()));
        return;
    }
    const Axis next = axis == X_AXIS ? Y_AXIS : X_AXIS;
    for (const KINGroup& group : groups)
        appendGroups(group, next, result);
}
} // namespace

std::vector<KINGroup> findGroups(const std::vector<KINShape*>& shapes)
{
    std::vector<KINGroup> result;
    appendGroups(shapes, X_AXIS, result);
    return result;
}
