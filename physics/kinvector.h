#pragma once

#include <cmath>

// A 2-vector of doubles, used for positions, velocities and forces.
class KINVector
{
public:
    KINVector() = default;
    KINVector(double x, double y) : mX(x), mY(y) {}

    double x() const { return mX; }
    double y() const { return mY; }

    double length() const { return std::sqrt(mX * mX + mY * mY); }
    double squaredLength() const { return mX * mX + mY * mY; }
    double dot(const KINVector& w) const { return mX * w.mX + mY * w.mY; }

    // The unit vector of this direction; the zero vector has no direction and gives (0, 0).
    KINVector normalized() const;
    // The projection of w onto the direction of this vector; (0, 0) when this vector is zero.
    KINVector projection(const KINVector& w) const;
    // This vector turned counter-clockwise by angle radians.
    KINVector rotated(double angle) const;
    // The vector from this point to point w.
    KINVector to(const KINVector& w) const;

private:
    double mX = 0.0;
    double mY = 0.0;
};

inline KINVector operator+(const KINVector& v, const KINVector& w)
{
    return KINVector(v.x() + w.x(), v.y() + w.y());
}

inline KINVector operator-(const KINVector& v, const KINVector& w)
{
    return KINVector(v.x() - w.x(), v.y() - w.y());
}

inline KINVector operator-(const KINVector& v)
{
    return KINVector(-v.x(), -v.y());
}

inline KINVector operator*(const KINVector& v, double s)
{
    return KINVector(s * v.x(), s * v.y());
}

inline KINVector operator*(double s, const KINVector& v)
{
    return KINVector(s * v.x(), s * v.y());
}

inline KINVector operator/(const KINVector& v, double s)
{
    return KINVector(v.x() / s, v.y() / s);
}

inline KINVector KINVector::normalized() const
{
    const double l = length();
    if (l == 0.0)
        return KINVector();
    return *this / l;
}

inline KINVector KINVector::projection(const KINVector& w) const
{
    const double vv = dot(*this);
    if (vv == 0.0)
        return KINVector();
    return (w.dot(*this) / vv) * *this;
}

inline KINVector KINVector::rotated(double angle) const
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return KINVector(c * mX - s * mY, c * mY + s * mX);
}

inline KINVector KINVector::to(const KINVector& w) const
{
    return w - *this;
}
