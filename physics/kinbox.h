#pragma once

#include "physics/kinvector.h"

// A closed interval [min, max].
class KINInterval
{
public:
    KINInterval() = default;
    KINInterval(double min, double max) : mMin(min), mMax(max) {}

    double min() const { return mMin; }
    double max() const { return mMax; }

    // The common part of both intervals; [0, 0] when they have none.
    KINInterval intersection(const KINInterval& other) const;

private:
    double mMin = 0.0;
    double mMax = 0.0;
};

enum KINCornerIDs : int
{
    TOP_LEFT_CORNER = 1,
    TOP_RIGHT_CORNER = 2,
    BOTTOM_LEFT_CORNER = 3,
    BOTTOM_RIGHT_CORNER = 4
};

// An axis-aligned box: the x interval, then the y interval. The y axis grows upwards.
class KINBox
{
public:
    KINBox() = default;
    KINBox(const KINInterval& x, const KINInterval& y) : mX(x), mY(y) {}

    const KINInterval& xInterval() const { return mX; }
    const KINInterval& yInterval() const { return mY; }

    KINBox intersection(const KINBox& other) const;
    // The corner of a KINCornerIDs value.
    KINVector corner(int id) const;
    // 0..8 from top-left to bottom-right, row by row; 4 is strictly inside,
    // a point on a side counts as outside it.
    int pointClass(const KINVector& p) const;

private:
    KINInterval mX;
    KINInterval mY;
};
