/*
 * Computes overlaps, corners and a three-by-three point classification for axis-aligned boxes. A
 * box overlap is built from its two axis intervals independently.
 */
#include "physics/kinbox.h"

#include "foundation/dbgexception.h"

#include <algorithm>

KINInterval KINInterval::intersection(const KINInterval& other) const
{
    const double lo = std::max(mMin, other.mMin);
    const double hi = std::min(mMax, other.mMax);
    // Intervals that just touch pass with zero width: [0, 2] and [2, 5] give [2, 2].
    if (lo <= hi)
        return KINInterval(lo, hi);
    return KINInterval(0.0, 0.0);
}

KINBox KINBox::intersection(const KINBox& other) const
{
    return KINBox(mX.intersection(other.mX), mY.intersection(other.mY));
}

KINVector KINBox::corner(int id) const
{
    switch (id)
    {
    case TOP_LEFT_CORNER:
        return KINVector(mX.min(), mY.max());
    case TOP_RIGHT_CORNER:
        return KINVector(mX.max(), mY.max());
    case BOTTOM_LEFT_CORNER:
        return KINVector(mX.min(), mY.min());
    case BOTTOM_RIGHT_CORNER:
        return KINVector(mX.max(), mY.min());
    default:
        DBG_ERROR("Unknown corner.");
    }
}

int KINBox::pointClass(const KINVector& p) const
{
    const int column = p.x() <= mX.min() ? 0 : (p.x() >= mX.max() ? 2 : 1);
    const int row = p.y() <= mY.min() ? 0 : (p.y() >= mY.max() ? 2 : 1);
    // Rows count upwards but classes count downwards: above and right of the box gives (2 - 2) * 3
    // + 2 = 2.
    return (2 - row) * 3 + column;
}
