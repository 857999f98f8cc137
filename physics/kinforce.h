#pragma once

#include "physics/kinvector.h"

// A cubic polynomial c0 + c1 t + c2 t^2 + c3 t^3.
class KINLaw
{
public:
    void setCoefficients(double c0, double c1, double c2, double c3);
    double value(double t) const { return ((mC3 * t * t * t + mC2 * t * t) + mC1 * t) + mC0; }

private:
    double mC0 = 0.0;
    double mC1 = 0.0;
    double mC2 = 0.0;
    double mC3 = 0.0;
};

// A force field around a centre whose radial and tangential strengths are laws in 1/r,
// acting between the minimum and the maximum radius, both inclusive.
class KINVortex
{
public:
    KINVortex(const KINVector& centre, const KINLaw& radialLaw, const KINLaw& tangentialLaw, double minimumRadius,
              double maximumRadius);

    void setRadialLaw(const KINLaw& law);
    KINVortex* clone() const;

    // Positive strengths push away from the centre and turn counter-clockwise. A point
    // outside the radii, or exactly at the centre, feels no force.
    KINVector radialForce(const KINVector& p) const;
    KINVector tangentialForce(const KINVector& p) const;

private:
    // The law's strength at p, and in direction the unit vector from the centre to p;
    // false where nothing acts.
    bool strength(const KINLaw& law, const KINVector& p, double& value, KINVector& direction) const;

    KINVector mCentre;
    KINLaw mRadialLaw;
    KINLaw mTangentialLaw;
    double mMinimumRadius;
    double mMaximumRadius;
};

// The force that a spring with this law puts on the shape at pa from the shape at pb; the
// shape at pb receives its negation. Positive strengths push apart; coincident points give (0, 0).
KINVector springForce(const KINLaw& law, const KINVector& pa, const KINVector& pb);
