/*
 * Declares Direct3D 8 implementations of the abstract transform, space and model. A space supplies
 * the projection, transforms stack up for the view, and a model draws its geometry within both.
 * They meet only in the context, which each one keeps as a pointer and calls when it is switched
 * on or, for a model's geometry, through its stream.
 */
#pragma once

// Transforms, spaces and models: the matrices and the draw calls of the 2D drawing model.

#include "graphics/pxt.h"
#include "graphics/pxtd3d8context.h"

class PXTD3D8Transform : public PXTTransform
{
public:
    // The matrix starts as the identity.
    explicit PXTD3D8Transform(PXTD3D8Context* context);

    void makeIdentity() override;
    void makeRotation(float angle) override;
    void makeScaling(const PXTVector& vector) override;
    void makeTranslation(const PXTVector& vector) override;

    // Pushes the matrix onto the view stack, and pops it.
    void switchOn(const PXTKey* key) override;
    void switchOff(const PXTKey* key) override;

private:
    // Not owned; it must still exist whenever the transform is switched on or off.
    PXTD3D8Context* mContext;
    D3DMATRIX mMatrix;
};

class PXTD3D8Space : public PXTSpace
{
public:
    PXTD3D8Space(PXTD3D8Context* context, float left, float right, float bottom, float top);
    ~PXTD3D8Space() noexcept(false) override;

    void setBounds(float left, float right, float bottom, float top) override;
    PXTVector mapPoint(const PXTVector& point) const override;
    float xMax() const override;
    float xMin() const override;
    float yMax() const override;
    float yMin() const override;

    // Sets the projection.
    void switchOn(const PXTKey* key) override;

private:
    void makeProjection();

    // The projection is derived from these four bounds, so a change to one of them must be
    // followed by makeProjection.
    float mLeft;
    float mRight;
    float mBottom;
    float mTop;
    PXTD3D8Context* mContext;
    D3DMATRIX mProjection;
};

class PXTD3D8Model : public PXTModel
{
public:
    PXTD3D8Model(PXTD3D8Context* context, PXTStream* stream, const PXTRange& range, PXTPrimitiveType* primitiveType,
                 PXTShadeMode* shadeMode, PXTBlender* blender, PXTTexture* texture);
    ~PXTD3D8Model() noexcept(false) override;

    // The current pointers belong to the caller and carry over from one model to the next. If the
    // device state is changed in another way, they no longer describe it and have to be reset, for
    // example to null.
    void bindChanged(const PXTKey* switchKey, PXTStream*& currentStream, PXTPrimitiveType*& currentPrimitiveType,
                     PXTShadeMode*& currentShadeMode, PXTBlender*& currentBlender,
                     PXTTexture*& currentTexture) override;
    void setBlender(PXTBlender* blender) override;
    void setPrimitiveType(PXTPrimitiveType* primitiveType) override;
    void setRange(const PXTRange& range) override;
    void setShadeMode(PXTShadeMode* shadeMode) override;
    void setStream(PXTStream* stream) override;
    void setTexture(PXTTexture* texture) override;
    PXTBlender* blender() const override;
    void draw() override;
    PXTPrimitiveType* primitiveType() const override;
    const PXTRange& range() const override;
    PXTShadeMode* shadeMode() const override;
    PXTStream* stream() const override;
    PXTTexture* texture() const override;

    void switchOn(const PXTKey* key) override;
    void switchOff(const PXTKey* key) override;

private:
    // This object is a registered user of each part it points to, so a pointer may only change
    // together with its registration.
    PXTStream* mStream;
    // Counts vertices, or indices when the stream is indexed.
    PXTRange mRange;
    PXTPrimitiveType* mPrimitiveType;
    PXTShadeMode* mShadeMode;
    PXTBlender* mBlender;
    PXTTexture* mTexture;
    PXTD3D8Context* mContext;
};
