/*
 * Shows short-lived texts that drift, turn and change size at constant rates. addLabel creates a
 * label and hands it to a private list, which owns it until purgeLabels finds it expired or
 * clearLabels empties the list. Ticking is left to the users of labels(), and without it a label
 * neither moves nor ages. A label posts one event when constructed and another when destroyed.
 */
#include "game/mkwgamelabels.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "game/mkwgamedraw.h"
#include "game/mkwgraphics.h"
#include "graphics/pxt.h"
#include "graphics/pxttext.h"
#include "graphics/pxttransform.h"
#include "machines/eca.h"

#include <new>

namespace
{
std::vector<MKWLabel*> fLabels;
} // namespace

MKWLabel::MKWLabel(const std::string& text, const PXTColor& color, double lifetime, ECAEvent* beginEvent,
                   ECAEvent* endEvent, const PXTVector& position, float scale, float angle, const PXTVector& velocity,
                   float scaleSpeed, float angularSpeed)
    : mLifetime(static_cast<float>(lifetime)), mBeginEvent(beginEvent), mEndEvent(endEvent), mAngle(angle),
      mPosition(position), mScale(scale), mAngularSpeed(angularSpeed), mVelocity(velocity), mScaleSpeed(scaleSpeed),
      mAge(0.0f)
{
    PXTLibrary* library = graphicsLibrary();
    mGraphicsLabel = createLabel(library, fontByID(1), library->blender(PXTBlender::ALPHA_BLENDING), text,
                                 PXTUnitScalar(0.5f), PXTUnitScalar(0.5f), color);
    mRotation = createRotation(library, mAngle);
    mScaling = createScaling(library, PXTVector(mScale, mScale));
    mTranslation = createTranslation(library, mPosition);
    // Posted from the constructor, so it goes out before addLabel has put the label in the list.
    postMessage(ECAMessage(mBeginEvent));
}

MKWLabel::~MKWLabel() noexcept(false)
{
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mTranslation);
    library->destroy(mScaling);
    library->destroy(mRotation);
    destroyLabel(mGraphicsLabel);
    postMessage(ECAMessage(mEndEvent));
}

void MKWLabel::tick(double, double frameTime)
{
    PXTLibrary* library = graphicsLibrary();
    const float dt = static_cast<float>(frameTime);
    mAngle += dt * mAngularSpeed;
    // Drawing reads only the transforms, so each changed value must be written back to its
    // transform, here and below.
    setRotation(library, mRotation, mAngle);
    // With a scale of 1 and a scale speed of 2, a frame of 0.25 seconds gives 1.5.
    mScale += dt * mScaleSpeed;
    setScaling(library, mScaling, PXTVector(mScale, mScale));
    mPosition += dt * mVelocity;
    setTranslation(library, mTranslation, mPosition);
    mAge += dt;
}

void MKWLabel::draw()
{
    drawTransformed({mRotation, mScaling, mTranslation}, [this] { mGraphicsLabel->draw(); });
}

void addLabel(const std::string& text, const PXTColor& color, double lifetime, ECAEvent* beginEvent, ECAEvent* endEvent,
              const PXTVector& position, float scale, float angle, const PXTVector& velocity, float scaleSpeed,
              float angularSpeed)
{
    MKWLabel* label = new (std::nothrow)
        MKWLabel(text, color, lifetime, beginEvent, endEvent, position, scale, angle, velocity, scaleSpeed, angularSpeed);
    // The non-throwing new returns null when memory runs out, so this check keeps a null pointer
    // out of the list.
    DBG_ASSERT(label);
    fLabels.push_back(label);
}

void purgeLabels()
{
    std::vector<MKWLabel*> kept;
    for (MKWLabel* label : fLabels)
    {
        // A label goes as soon as its age reaches its lifetime, so one with lifetime 0 is deleted
        // by the first purge even if it was never ticked.
        if (label->age() >= label->lifetime())
            delete label;
        else
            kept.push_back(label);
    }
    fLabels.swap(kept);
}

void drawLabels()
{
    // The count is fixed beforehand, so a label added while drawing would wait for the next call.
    const std::size_t count = fLabels.size();
    for (std::size_t i = 0; i < count; ++i)
        fLabels[i]->draw();
}

void clearLabels()
{
    while (!fLabels.empty())
    {
        MKWLabel* label = fLabels.back();
        // Removed from the list first, so labels() does not show a label that is being destroyed.
        fLabels.pop_back();
        delete label;
    }
}

// The list is read-only to callers, so labels enter and leave it only through the functions above.
const std::vector<MKWLabel*>& labels()
{
    return fLabels;
}
