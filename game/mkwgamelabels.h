#pragma once

// Floating labels: texts that move, grow and turn, and post an event when built and when deleted.

#include "graphics/pxttypes.h"

#include <string>
#include <vector>

class ECAEvent;
class PXTLabel;
class PXTTransform;

class MKWLabel
{
public:
    MKWLabel(const std::string& text, const PXTColor& color, double lifetime, ECAEvent* beginEvent, ECAEvent* endEvent,
             const PXTVector& position, float scale, float angle, const PXTVector& velocity, float scaleSpeed,
             float angularSpeed);
    MKWLabel(const MKWLabel&) = delete;
    MKWLabel& operator=(const MKWLabel&) = delete;
    // Posts the end event.
    ~MKWLabel() noexcept(false);

    void tick(double gameTime, double frameTime);
    void draw();

    float age() const { return mAge; }
    float lifetime() const { return mLifetime; }
    float scale() const { return mScale; }
    float angle() const { return mAngle; }
    const PXTVector& position() const { return mPosition; }
    const PXTLabel& graphicsLabel() const { return *mGraphicsLabel; }

private:
    float mLifetime;
    ECAEvent* mBeginEvent;
    ECAEvent* mEndEvent;
    float mAngle;
    PXTVector mPosition;
    float mScale;
    float mAngularSpeed;
    PXTVector mVelocity;
    float mScaleSpeed;
    float mAge;
    PXTLabel* mGraphicsLabel;
    PXTTransform* mRotation;
    PXTTransform* mScaling;
    PXTTransform* mTranslation;
};

// Builds a label, which posts its begin event, at the back of the labels.
void addLabel(const std::string& text, const PXTColor& color, double lifetime, ECAEvent* beginEvent, ECAEvent* endEvent,
              const PXTVector& position, float scale, float angle, const PXTVector& velocity, float scaleSpeed,
              float angularSpeed);
// Deletes the labels whose age has reached their lifetime, in list order.
void purgeLabels();
void drawLabels();
// Deletes every label from the back.
void clearLabels();
// In creation order.
const std::vector<MKWLabel*>& labels();
