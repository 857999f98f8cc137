#pragma once

// The dashed circle that draws the shield: 20 dashes of 9 degrees, each drawn twice.

#include "graphics/pxttypes.h"

#include <cstddef>

class PXTModel;
class PXTStream;
class PXTTransform;

constexpr std::size_t CIRCLE_VERTEX_COUNT = 80;

class MKWCircle
{
public:
    MKWCircle(const PXTVector& centre, float radius, float angle, float rate, const PXTColor& color);
    MKWCircle(const MKWCircle&) = delete;
    MKWCircle& operator=(const MKWCircle&) = delete;
    ~MKWCircle() noexcept(false);

    float angle() const { return mAngle; }
    void setAngle(float angle) { mAngle = angle; }
    float radius() const { return mRadius; }
    float rate() const { return mRate; }
    float target() const { return mTarget; }
    void setTarget(float target) { mTarget = target; }
    PXTStream* stream() const { return mStream; }

    // Radius and target become r; the scaling follows.
    void setRadius(float r);
    // Only the radius moves; the caller updates the scaling.
    void moveRadius(float r) { mRadius = r; }
    void updateRotation();
    void updateScaling();
    void draw();

    bool invariant() const;

private:
    float mAngle;
    float mRadius;
    float mRate;
    float mTarget;
    PXTVector mCentre;
    PXTColor mColor;
    PXTStream* mStream;
    PXTModel* mModel;
    PXTTransform* mRotation;
    PXTTransform* mScaling;
    PXTTransform* mTranslation;
};
