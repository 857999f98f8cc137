/*
 * Evaluates polynomial force laws for vortex fields and springs. Both vortex forces share
 * strength, which checks the radii and yields a magnitude and a unit direction, while a spring
 * applies its law to the distance itself.
 */
#include "physics/kinforce.h"

#include "foundation/dbgexception.h"

#include <new>

void KINLaw::setCoefficients(double c0, double c1, double c2, double c3)
{
    mC0 = c0;
    mC1 = c1;
    mC2 = c2;
    mC3 = c3;
}

KINVortex::KINVortex(const KINVector& centre, const KINLaw& radialLaw, const KINLaw& tangentialLaw,
                     double minimumRadius, double maximumRadius)
    : mCentre(centre), mRadialLaw(radialLaw), mTangentialLaw(tangentialLaw), mMinimumRadius(minimumRadius),
      mMaximumRadius(maximumRadius)
{
}

void KINVortex::setRadialLaw(const KINLaw& law)
{
    mRadialLaw = law;
}

KINVortex* KINVortex::clone() const
{
    KINVortex* vortex = new (std::nothrow) KINVortex(*this);
    // The string literal is never null, so the assertion tests the pointer alone. The caller owns
    // the copy.
    DBG_ASSERT("Vortex created successfully." && vortex);
    return vortex;
}

bool KINVortex::strength(const KINLaw& law, const KINVector& p, double& value, KINVector& direction) const
{
    const KINVector d = p - mCentre;
    const double r = d.length();
    // Written so that a distance that does not compare (NaN) feels nothing either.
    if (!(r >= mMinimumRadius && r <= mMaximumRadius) || r == 0.0)
        return false;
    // The law runs on 1/r, so c2 alone gives an inverse-square force: c2 = 8 at r = 2 yields 8 *
    // 0.25 = 2.
    const double q = 1.0 / r;
    value = law.value(q);
    direction = d.normalized();
    return true;
}

KINVector KINVortex::radialForce(const KINVector& p) const
{
    double f = 0.0;
    KINVector direction;
    if (!strength(mRadialLaw, p, f, direction))
        return KINVector();
    return f * direction;
}

KINVector KINVortex::tangentialForce(const KINVector& p) const
{
    double f = 0.0;
    KINVector direction;
    if (!strength(mTangentialLaw, p, f, direction))
        return KINVector();
    // A quarter turn makes the outward direction tangential.
    return f * direction.rotated(1.5707963267948966);
}

KINVector springForce(const KINLaw& law, const KINVector& pa, const KINVector& pb)
{
    const KINVector d = pb - pa;
    const double r = d.length();
    const double f = law.value(r);
    // Since d points from pa to pb, the minus sign makes a positive strength push pa away:
    // strength 2 with pb to the right gives (-2, 0).
    return (f * -1) * d.normalized();
}
