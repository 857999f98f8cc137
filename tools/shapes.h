#pragma once

#include <algorithm>
#include <cmath>

namespace tools
{
constexpr double PI = 3.14159265358979323846;

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
inline double segmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Signed distance to an axis-aligned box centred on the origin, negative inside.
inline double boxDistance(double px, double py, double halfWidth, double halfHeight)
{
    const double qx = std::abs(px) - halfWidth;
    const double qy = std::abs(py) - halfHeight;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
}

// Whether (px, py) lies inside the triangle a, b, c (either winding).
inline bool inTriangle(double px, double py, double ax, double ay, double bx, double by, double cx, double cy)
{
    const double d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by);
    const double d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy);
    const double d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}
} // namespace tools
