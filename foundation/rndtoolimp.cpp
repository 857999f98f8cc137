/*
 * Turns the uniform draws of one owned generator into normal deviates, yes-or-no outcomes, reals
 * and integers. All draws advance that same generator, so the order of calls decides the values.
 * No spare deviate is kept between calls, which is why saving, restoring or reseeding the
 * generator covers the tool's whole random state.
 */
#include "foundation/rndtoolimp.h"

#include "foundation/dbgexception.h"

#include <cmath>
#include <new>

namespace
{
// 2 pi to 14 decimals, as the Box-Muller draws have always used it.
constexpr double TWO_PI = 6.28318530717958;
} // namespace

RNDToolImp::RNDToolImp(const RNDGenerator& generator, std::int32_t gausseanMethod)
    : mGenerator(nullptr), mGausseanMethod(gausseanMethod)
{
    DBG_ASSERT((gausseanMethod>LEAST_GAUSSEAN_METHOD)&&(gausseanMethod<LARGEST_GAUSSEAN_METHOD)&&"Valid method.");
    mGenerator = generator.clone();
    DBG_ASSERT(invariant());
}

// Clones the generator, so that original and copy draw on independently and each deletes its own.
RNDToolImp::RNDToolImp(const RNDToolImp& other)
    : RNDTool(), mGenerator(other.mGenerator->clone()), mGausseanMethod(other.mGausseanMethod)
{
    DBG_ASSERT(invariant());
}

RNDToolImp::~RNDToolImp() noexcept(false)
{
    DBG_ASSERT(invariant());
    delete mGenerator;
}

bool RNDToolImp::invariant() const
{
    return mGenerator != nullptr && mGausseanMethod > LEAST_GAUSSEAN_METHOD &&
           mGausseanMethod < LARGEST_GAUSSEAN_METHOD;
}

double RNDToolImp::standardBoxMuller()
{
    double z;
    do
    {
        const double u1 = mGenerator->next();
        const double u2 = mGenerator->next();
        // A u1 of 0 makes the logarithm infinite, so z is not finite and the loop takes a fresh
        // pair.
        z = std::cos(TWO_PI * u2) * std::sqrt(-2.0 * std::log(u1));
    } while (std::isinf(z) || std::isnan(z));
    return z;
}

double RNDToolImp::standardPolar()
{
    double a;
    double s;
    do
    {
        a = 2.0 * mGenerator->next() - 1.0;
        const double b = 2.0 * mGenerator->next() - 1.0;
        s = b * b + a * a;
    } while (s >= 1.0 || s == 0.0);
    return a * std::sqrt((-2.0 * std::log(s)) / s);
}

double RNDToolImp::gaussian(double mean, double deviation)
{
    double z;
    switch (mGausseanMethod)
    {
    case BOX_MULLER_METHOD:
        z = standardBoxMuller();
        break;
    case POLAR_METHOD:
        z = standardPolar();
        break;
    default:
        DBG_ERROR("Unknown gaussean method.");
    }
    return z * deviation + mean;
}

void RNDToolImp::popState()
{
    DBG_ASSERT(invariant());
    mGenerator->popState();
    DBG_ASSERT(invariant());
}

bool RNDToolImp::chance(double p)
{
    return mGenerator->next() <= p;
}

void RNDToolImp::pushState()
{
    DBG_ASSERT(invariant());
    mGenerator->pushState();
    DBG_ASSERT(invariant());
}

void RNDToolImp::setSeed(double seed)
{
    DBG_ASSERT(invariant());
    // The fraction is cut towards zero and the low 32 bits are kept: 4294967301.7 seeds with 5,
    // and -1.5 with -1.
    const auto whole = static_cast<std::int64_t>(seed);
    mGenerator->setSeed(static_cast<std::int32_t>(static_cast<std::uint32_t>(whole)));
    DBG_ASSERT(invariant());
}

double RNDToolImp::uniformReal(double low, double high)
{
    return (high - low) * mGenerator->next() + low;
}

std::int32_t RNDToolImp::uniformInteger(std::int32_t low, std::int32_t high)
{
    // 64 bits, so that ranges wider than half the 32-bit integers do not overflow.
    const std::int64_t n = static_cast<std::int64_t>(high) - low + 1;
    // For 1 to 6, n is 6 and a draw of 0.5 gives offset 3, so the result is 4. The draw must stay
    // below 1, or the result would pass high.
    const auto offset = static_cast<std::int64_t>(mGenerator->next() * static_cast<double>(n));
    return static_cast<std::int32_t>(low + offset);
}

RNDTool* RNDToolImp::clone() const
{
    DBG_ASSERT(invariant());
    RNDToolImp* toolImp = new (std::nothrow) RNDToolImp(*this);
    DBG_ASSERT(toolImp!=0&&"ToolImp created successfully.");
    DBG_ASSERT(invariant());
    return toolImp;
}
