/*
 * Turns 2D placement, view bounds and drawable state into Direct3D calls on a shared context.
 * Transforms and spaces build their matrices in memory, and these do not affect drawing until
 * switchOn hands them to the context. A model ties a range of a stream to a primitive type, a
 * shade mode, a blender and a texture. Its parts have to be bound first, by switchOn or
 * bindChanged; draw then renders the range with whatever state is set.
 */
#include "graphics/pxtd3d8model.h"

#include "foundation/dbgexception.h"

PXTD3D8Transform::PXTD3D8Transform(PXTD3D8Context* context) : mContext(context)
{
    makeIdentity();
}

void PXTD3D8Transform::makeIdentity()
{
    mMatrix = D3DMATRIX{};
    mMatrix._11 = mMatrix._22 = mMatrix._33 = mMatrix._44 = 1.0f;
}

// The angle is in radians. Like the other make methods this overwrites the whole matrix, so calls
// do not accumulate: a rotation followed by makeTranslation leaves only the translation.
void PXTD3D8Transform::makeRotation(float angle)
{
    D3DXMatrixRotationZ(&mMatrix, angle);
}

void PXTD3D8Transform::makeScaling(const PXTVector& vector)
{
    D3DXMatrixScaling(&mMatrix, vector.x(), vector.y(), 1.0f);
}

void PXTD3D8Transform::makeTranslation(const PXTVector& vector)
{
    D3DXMatrixTranslation(&mMatrix, vector.x(), vector.y(), 0.0f);
}

void PXTD3D8Transform::switchOn(const PXTKey*)
{
    mContext->pushMatrix(mMatrix);
}

// Pops whatever is on top of the stack, so transforms must nest: the last one switched on is the
// first one switched off.
void PXTD3D8Transform::switchOff(const PXTKey*)
{
    mContext->popMatrix();
}

PXTD3D8Space::PXTD3D8Space(PXTD3D8Context* context, float left, float right, float bottom, float top)
    : mLeft(left), mRight(right), mBottom(bottom), mTop(top), mContext(context)
{
    makeProjection();
}

PXTD3D8Space::~PXTD3D8Space() noexcept(false)
{
    mLeft = 1.0f;
    mRight = -1.0f;
    mBottom = 1.0f;
    mTop = -1.0f;
}

// Only the stored matrix changes here. A space that is already on needs another switchOn before
// drawing follows the new bounds.
void PXTD3D8Space::setBounds(float left, float right, float bottom, float top)
{
    mLeft = left;
    mRight = right;
    mBottom = bottom;
    mTop = top;
    makeProjection();
}

PXTVector PXTD3D8Space::mapPoint(const PXTVector&) const
{
    DBG_ERROR("Not implemented.");
}

float PXTD3D8Space::xMax() const
{
    return mRight;
}

float PXTD3D8Space::xMin() const
{
    return mLeft;
}

float PXTD3D8Space::yMax() const
{
    return mTop;
}

float PXTD3D8Space::yMin() const
{
    return mBottom;
}

void PXTD3D8Space::switchOn(const PXTKey*)
{
    const HRESULT result = mContext->setTransform(D3DTS_PROJECTION, &mProjection);
    DBG_ASSERT("D3D projection transform set successfully." && (D3D_OK == result));
}

// Maps the bounds onto -1 to 1 and z from -1 to 1 onto depth 0 to 1, so vertices at z 0 land at
// depth 0.5, between the clip planes. With left 0 and right 200, x 50 becomes -0.5. Left must
// differ from right and bottom from top, as the differences are divisors.
void PXTD3D8Space::makeProjection()
{
    D3DXMatrixOrthoOffCenterLH(&mProjection, mLeft, mRight, mBottom, mTop, -1.0f, 1.0f);
}

// The model does not own its parts. It registers as a user of each, and the destructor and the
// setters undo these registrations, so no part pointer may be null.
PXTD3D8Model::PXTD3D8Model(PXTD3D8Context* context, PXTStream* stream, const PXTRange& range,
                           PXTPrimitiveType* primitiveType, PXTShadeMode* shadeMode, PXTBlender* blender,
                           PXTTexture* texture)
    : mStream(stream), mRange(range), mPrimitiveType(primitiveType), mShadeMode(shadeMode), mBlender(blender),
      mTexture(texture), mContext(context)
{
    mStream->addUser(this);
    mPrimitiveType->addUser(this);
    mShadeMode->addUser(this);
    mBlender->addUser(this);
    mTexture->addUser(this);
}

PXTD3D8Model::~PXTD3D8Model() noexcept(false)
{
    mStream->removeUser(this);
    mPrimitiveType->removeUser(this);
    mShadeMode->removeUser(this);
    mBlender->removeUser(this);
    mTexture->removeUser(this);
    mStream = nullptr;
    mPrimitiveType = nullptr;
    mShadeMode = nullptr;
    mBlender = nullptr;
    mTexture = nullptr;
}

namespace
{
// Switches the model's part on and makes it current, unless it is current already.
template <class Part>
void bindIfChanged(const PXTKey* switchKey, Part* part, Part*& current)
{
    // Parts are compared by address, so a null current forces the switch.
    if (part == current)
        return;
    part->switchOn(switchKey);
    // Set only after switchOn has returned, so that current does not name a part whose switch was
    // cut short by an exception.
    current = part;
}

// Moves the model's user record from the old part to the new one.
template <class Part>
void replacePart(PXTObject* model, Part*& slot, Part* part)
{
    slot->removeUser(model);
    slot = part;
    slot->addUser(model);
}
} // namespace

// If two models differ only in their texture, the second call switches on just the texture. A
// replaced part gets no switchOff, so the switchOn of its successor has to overwrite the old
// state; the null texture clears the texture stage for this reason.
void PXTD3D8Model::bindChanged(const PXTKey* switchKey, PXTStream*& currentStream,
                               PXTPrimitiveType*& currentPrimitiveType, PXTShadeMode*& currentShadeMode,
                               PXTBlender*& currentBlender, PXTTexture*& currentTexture)
{
    bindIfChanged(switchKey, mStream, currentStream);
    bindIfChanged(switchKey, mPrimitiveType, currentPrimitiveType);
    bindIfChanged(switchKey, mShadeMode, currentShadeMode);
    bindIfChanged(switchKey, mBlender, currentBlender);
    bindIfChanged(switchKey, mTexture, currentTexture);
}

void PXTD3D8Model::setBlender(PXTBlender* blender)
{
    replacePart(this, mBlender, blender);
}

void PXTD3D8Model::setPrimitiveType(PXTPrimitiveType* primitiveType)
{
    replacePart(this, mPrimitiveType, primitiveType);
}

// The range is not checked against the stream. After setStream it still holds the old numbers, so
// set both when the layout differs.
void PXTD3D8Model::setRange(const PXTRange& range)
{
    mRange = range;
}

void PXTD3D8Model::setShadeMode(PXTShadeMode* shadeMode)
{
    replacePart(this, mShadeMode, shadeMode);
}

void PXTD3D8Model::setStream(PXTStream* stream)
{
    replacePart(this, mStream, stream);
}

void PXTD3D8Model::setTexture(PXTTexture* texture)
{
    replacePart(this, mTexture, texture);
}

PXTBlender* PXTD3D8Model::blender() const
{
    return mBlender;
}

void PXTD3D8Model::draw()
{
    mStream->render(mRange);
}

PXTPrimitiveType* PXTD3D8Model::primitiveType() const
{
    return mPrimitiveType;
}

const PXTRange& PXTD3D8Model::range() const
{
    return mRange;
}

PXTShadeMode* PXTD3D8Model::shadeMode() const
{
    return mShadeMode;
}

PXTStream* PXTD3D8Model::stream() const
{
    return mStream;
}

PXTTexture* PXTD3D8Model::texture() const
{
    return mTexture;
}

void PXTD3D8Model::switchOn(const PXTKey* key)
{
    mStream->switchOn(key);
    mPrimitiveType->switchOn(key);
    mShadeMode->switchOn(key);
    mBlender->switchOn(key);
    mTexture->switchOn(key);
}

void PXTD3D8Model::switchOff(const PXTKey* key)
{
    mStream->switchOff(key);
    mPrimitiveType->switchOff(key);
    mShadeMode->switchOff(key);
    mBlender->switchOff(key);
    mTexture->switchOff(key);
}
