#pragma once

#include <cstdint>

class KINShape;

enum KINEdgeKinds : std::uint32_t
{
    NULL_EDGE = 1,
    BEGIN_EDGE = 2,
    END_EDGE = 3
};

enum KINSideIDs : int
{
    LEFT_SIDE = 1,
    RIGHT_SIDE = 2,
    TOP_SIDE = 3,
    BOTTOM_SIDE = 4
};

// One end of a shape's extent on one axis, as the sweep sees it.
class KINEdge
{
public:
    KINEdge() = default;
    KINEdge(std::uint32_t kind, KINShape* owner, double coordinate)
        : mKind(kind), mOwner(owner), mCoordinate(coordinate)
    {
    }

    std::uint32_t kind() const { return mKind; }
    KINShape* owner() const { return mOwner; }
    double coordinate() const { return mCoordinate; }

    // Edges are ordered by coordinate alone.
    bool operator<(const KINEdge& other) const { return mCoordinate < other.mCoordinate; }

private:
    std::uint32_t mKind = NULL_EDGE;
    KINShape* mOwner = nullptr;
    double mCoordinate = 0.0;
};
