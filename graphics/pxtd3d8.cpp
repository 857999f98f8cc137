/*
 * Runs the graphics library of one window on Direct3D 8: it creates resources, keeps them in sets
 * and moves the device through its states. Resources outlive the device: open() gives the streams
 * and textures their device copies, and close() takes those away but keeps the objects. During a
 * frame, drawModel() carries the currently bound parts from one model to the next, so that only
 * differences are bound. The addresses of the three key members are registered with new resources
 * and offered back on later calls.
 */
#include "graphics/pxtd3d8.h"

#include "foundation/dbgexception.h"
#include "graphics/pxtd3d8keys.h"
#include "graphics/pxtd3d8model.h"
#include "graphics/pxtd3d8stream.h"

#include <memory>
#include <new>

// The helper members receive the addresses of mContext and the keys, which are declared before
// them. Direct3D is opened before the listing because the context's adapter queries assert it.
PXTD3D8::PXTD3D8(const HWND* windowHandle)
    : mContext(windowHandle), mPrimitiveTypes(&mContext, &mChangeKey, &mResourceKey, &mSwitchKey),
      mShadeModes(&mContext, &mChangeKey, &mResourceKey, &mSwitchKey),
      mBlenders(&mContext, &mChangeKey, &mResourceKey, &mSwitchKey), mNullTexture(&mContext)
{
    mContext.openD3D();
    mOpenDevices = enumerateDevices(&mContext, &mChangeKey, &mResourceKey, &mSwitchKey);
    DBG_ASSERT(invariant());
}

// A library that still holds a device fails here, because closeD3D() asserts that the device is
// gone; close() must come first. The sets hold plain pointers, so clearing them deletes no
// resource; that is the work of destroy().
PXTD3D8::~PXTD3D8() noexcept(false)
{
    DBG_ASSERT(invariant());
    deleteDevices(mOpenDevices);
    mContext.closeD3D();
    mState = 0;
    mStreams.clear();
    mTextures.clear();
    mTransforms.clear();
    mSpaces.clear();
    mModels.clear();
}

void PXTD3D8::beginChange(PXTModel* model)
{
    model->beginChange(&mChangeKey);
}

void PXTD3D8::beginChange(PXTSpace* space)
{
    space->beginChange(&mChangeKey);
}

void PXTD3D8::beginChange(PXTTransform* transform)
{
    transform->beginChange(&mChangeKey);
}

void PXTD3D8::beginChange(PXTTexture* texture)
{
    texture->beginChange(&mChangeKey);
}

void PXTD3D8::beginChange(PXTStream* stream)
{
    stream->beginChange(&mChangeKey);
}

// The space is bound first so that the frame's draws see its bounds. mFrameDepth counts open
// frames, so each call needs its own endFrame().
void PXTD3D8::beginFrame(PXTSpace* space)
{
    // Without a device there is nothing to draw on.
    DBG_ASSERT(mContext.d3DDeviceIsOpen());
    space->switchOn(&mSwitchKey);
    mContext.beginScene();
    mState = DRAWING;
    ++mFrameDepth;
}

void PXTD3D8::clear(const PXTColor& color)
{
    DBG_ASSERT(mContext.d3DDeviceIsOpen());
    // No rectangles means that the whole target is filled. Only D3DCLEAR_TARGET is given, so the
    // depth and stencil values are ignored.
    const HRESULT result = mContext.clear(0, nullptr, D3DCLEAR_TARGET, color.word(), 0.0f, 0);
    DBG_ASSERT("Target cleared successfully." && (D3D_OK == result));
}

void PXTD3D8::destroy(PXTModel* model)
{
    model->removeUser(this);
    mModels.erase(model);
    delete model;
}

void PXTD3D8::destroy(PXTSpace* space)
{
    space->removeUser(this);
    mSpaces.erase(space);
    delete space;
}

void PXTD3D8::destroy(PXTTransform* transform)
{
    transform->removeUser(this);
    mTransforms.erase(transform);
    delete transform;
}

// While CLOSED there is no device copy to release: close() has already done it, or openAndCommit()
// never made one.
void PXTD3D8::destroy(PXTTexture* texture)
{
    texture->removeUser(this);
    if (CLOSED != mState)
        texture->close(&mResourceKey);
    mTextures.erase(texture);
    delete texture;
}

void PXTD3D8::destroy(PXTStream* stream)
{
    stream->removeUser(this);
    if (CLOSED != mState)
        stream->close(&mResourceKey);
    mStreams.erase(stream);
    delete stream;
}

// Ends the device but keeps the resources in their sets, from which the next open() rebuilds the
// device copies. DRAWING is not accepted, so a frame must be finished first, while a lost device
// may be closed. Pointers got from device() or activeDevice() are invalid afterwards and must be
// fetched again.
void PXTD3D8::close()
{
    DBG_ASSERT(invariant());
    DBG_ASSERT((OPEN == mState) || (PAUSED == mState) || (DOWN == mState));
    for (PXTStream* stream : mStreams)
    {
        DBG_ASSERT(stream);
        stream->close(&mResourceKey);
    }
    for (PXTTexture* texture : mTextures)
    {
        DBG_ASSERT(texture);
        texture->close(&mResourceKey);
    }
    // closeD3D() asserts that the device is gone, so the device goes first; the fresh Direct3D
    // object then serves the new listing.
    mContext.closeDevice();
    mContext.closeD3D();
    mContext.openD3D();
    // The new list is made before the old one is freed, so that no new configuration takes the
    // address of an old one and a stale pointer stays recognisably stale.
    PXTD3D8Devices listed = enumerateDevices(&mContext, &mChangeKey, &mResourceKey, &mSwitchKey);
    deleteDevices(mOpenDevices);
    mOpenDevices = std::move(listed);
    mOpenDevice = nullptr;
    mState = CLOSED;
    DBG_ASSERT(invariant());
}

// The current parts go in by reference, so bindChanged() can both compare and update them. Two
// models in a row with the same texture bind it once.
void PXTD3D8::drawModel(PXTModel* model)
{
    DBG_ASSERT(mContext.d3DDeviceIsOpen());
    model->bindChanged(&mSwitchKey, mCurrentStream, mCurrentPrimitiveType, mCurrentShadeMode, mCurrentBlender,
                       mCurrentTexture);
    model->draw();
}

void PXTD3D8::endChange(PXTModel* model)
{
    model->endChange(&mChangeKey);
}

void PXTD3D8::endChange(PXTSpace* space)
{
    space->endChange(&mChangeKey);
}

void PXTD3D8::endChange(PXTTransform* transform)
{
    transform->endChange(&mChangeKey);
}

// Commits only when the outermost bracket closes: after two beginChange() calls, the first
// endChange() copies nothing and the second copies once. While CLOSED there is no device copy to
// fill, and open() commits the data later.
void PXTD3D8::endChange(PXTTexture* texture)
{
    texture->endChange(&mChangeKey);
    if (!texture->isChanging() && CLOSED != mState)
        texture->commit(&mChangeKey);
}

void PXTD3D8::endChange(PXTStream* stream)
{
    stream->endChange(&mChangeKey);
    if (!stream->isChanging() && CLOSED != mState)
        stream->commit(&mChangeKey);
}

// Only the call that brings mFrameDepth back to 0 leaves DRAWING. With a depth of 2, the first
// call goes to 1 and leaves the state and the bound parts alone.
void PXTD3D8::endFrame()
{
    DBG_ASSERT(mContext.d3DDeviceIsOpen());
    mContext.endScene();
    --mFrameDepth;
    if (mFrameDepth != 0)
        return;
    mState = OPEN;
    // Clearing the current parts makes the next frame's first drawModel() bind all of its parts
    // again, and keeps a resource destroyed between frames from staying current.
    if (mCurrentStream)
        mCurrentStream->switchOff(&mSwitchKey);
    mCurrentStream = nullptr;
    mCurrentPrimitiveType = nullptr;
    mCurrentShadeMode = nullptr;
    mCurrentBlender = nullptr;
    if (mCurrentTexture)
        mCurrentTexture->switchOff(&mSwitchKey);
    mCurrentTexture = nullptr;
}

void PXTD3D8::open(PXTDevice* device)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(CLOSED == mState);
    DBG_ASSERT(isOpen(device));
    PXTD3D8Device* configuration = listedDevice(device);
    configuration->switchOn(&mSwitchKey);

    // This is only a starting value: each draw copies the top of the context's matrix stack over
    // the view transform.
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    HRESULT result = mContext.setTransform(D3DTS_VIEW, &identity);
    DBG_ASSERT("View matrix set to identity successfully." && (D3D_OK == result));
    const D3DMATERIAL8 material{};
    result = mContext.setMaterial(&material);
    DBG_ASSERT("Material set successfully." && (D3D_OK == result));
    result = mContext.setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    DBG_ASSERT("Culling disabled successfuly." && (D3D_OK == result));
    result = mContext.setRenderState(D3DRS_LIGHTING, FALSE);
    DBG_ASSERT("Lighting disabled successfuly." && (D3D_OK == result));
    result = mContext.setRenderState(D3DRS_COLORVERTEX, TRUE);
    DBG_ASSERT("Vertex coloring enabled successfuly." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    DBG_ASSERT("texture minification point filter enabled successfully." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    DBG_ASSERT("texture magnification point filter enabled successfully." && (D3D_OK == result));
    // Stage 0 multiplies the texture by the vertex colour, and alpha likewise: 0.5 times 0.5 gives
    // 0.25, while an opaque white vertex shows the texture unchanged.
    result = mContext.setTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    DBG_ASSERT("Texture stage color argument set successfully." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    DBG_ASSERT("Texture stage color  argument set successfully." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    DBG_ASSERT("Texture stage color operation set successfully." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    DBG_ASSERT("Texture stage alpha argument set successfully." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    DBG_ASSERT("Texture stage alpha  argument set successfully." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    DBG_ASSERT("Texture stage alpha operation set successfully." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    DBG_ASSERT("Texture wrapping enabled successfully." && (D3D_OK == result));
    result = mContext.setTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    DBG_ASSERT("Texture wrapping enabled successfully." && (D3D_OK == result));

    // A new device has none of the earlier contents, so each resource first gets its device copy
    // and commit() then fills it.
    for (PXTStream* stream : mStreams)
    {
        DBG_ASSERT(stream);
        stream->open(&mResourceKey);
        stream->commit(&mChangeKey);
    }
    for (PXTTexture* texture : mTextures)
    {
        DBG_ASSERT(texture);
        texture->open(&mResourceKey);
        texture->commit(&mChangeKey);
    }
    mState = OPEN;
    mOpenDevice = configuration;
    DBG_ASSERT(invariant());
}

// An index count of 0 or less gives a plain vertex stream. adopt() must run before
// openAndCommit(), which offers the keys that adopt() registers.
PXTStream* PXTD3D8::createStream(std::int32_t vertexFormat, std::int32_t vertexCount, std::int32_t indexCount)
{
    PXTStream* stream = nullptr;
    if (vertexFormat != PXTStream::COLOR_VERTEX_FORMAT && vertexFormat != PXTStream::TEXTURED_VERTEX_FORMAT)
        DBG_ERROR("Unknown vertex format");
    if (indexCount > 0)
    {
        // The vertex part is only lent to the indexed stream's constructor; the unique_ptr deletes
        // it when this block ends.
        std::unique_ptr<PXTD3D8Stream> temporary;
        if (vertexFormat == PXTStream::COLOR_VERTEX_FORMAT)
            temporary = std::make_unique<PXTD3D8ColorStream>(&mContext, vertexCount);
        else
            temporary = std::make_unique<PXTD3D8TexturedStream>(&mContext, vertexCount);
        stream = new (std::nothrow) PXTD3D8IndexedStream(&mContext, indexCount, temporary.get());
    }
    else if (vertexFormat == PXTStream::COLOR_VERTEX_FORMAT)
        stream = new (std::nothrow) PXTD3D8ColorStream(&mContext, vertexCount);
    else
        stream = new (std::nothrow) PXTD3D8TexturedStream(&mContext, vertexCount);
    DBG_ASSERT(stream);
    adopt(stream);
    openAndCommit(stream);
    mStreams.insert(stream);
    return stream;
}

PXTTexture* PXTD3D8::createTexture(const PXTImage& image)
{
    PXTTexture* texture = new (std::nothrow) PXTD3D8Texture(&mContext, image);
    DBG_ASSERT(texture);
    adopt(texture);
    openAndCommit(texture);
    mTextures.insert(texture);
    return texture;
}

PXTTransform* PXTD3D8::createTransform()
{
    PXTTransform* transform = new (std::nothrow) PXTD3D8Transform(&mContext);
    DBG_ASSERT(transform);
    adopt(transform);
    mTransforms.insert(transform);
    return transform;
}

PXTSpace* PXTD3D8::createSpace(float left, float right, float bottom, float top)
{
    PXTSpace* space = new (std::nothrow) PXTD3D8Space(&mContext, left, right, bottom, top);
    DBG_ASSERT(space);
    adopt(space);
    mSpaces.insert(space);
    return space;
}

PXTModel* PXTD3D8::createModel(PXTStream* stream, const PXTRange& range, PXTPrimitiveType* primitiveType,
                               PXTShadeMode* shadeMode, PXTBlender* blender, PXTTexture* texture)
{
    PXTModel* model =
        new (std::nothrow) PXTD3D8Model(&mContext, stream, range, primitiveType, shadeMode, blender, texture);
    DBG_ASSERT(model);
    adopt(model);
    mModels.insert(model);
    return model;
}

void PXTD3D8::popTransform()
{
    mContext.popMatrix();
}

void PXTD3D8::pushTransform(PXTTransform* transform)
{
    transform->switchOn(&mSwitchKey);
}

void PXTD3D8::present()
{
    mContext.present(nullptr, nullptr, nullptr, nullptr);
}

PXTBlender* PXTD3D8::blender(std::int32_t method)
{
    return mBlenders.blender(method);
}

PXTDevice* PXTD3D8::activeDevice()
{
    return mOpenDevice;
}

// Of three configurations, index 2 gives the last, and index 3 reaches the end and fails. The
// pointer is good until close() lists anew.
PXTDevice* PXTD3D8::device(std::int32_t index)
{
    auto deviceIterator = mOpenDevices.begin();
    for (std::int32_t position = 0; position < index && deviceIterator != mOpenDevices.end(); ++position)
        ++deviceIterator;
    DBG_ASSERT(mOpenDevices.end() != deviceIterator);
    PXTD3D8Device* device = *deviceIterator;
    DBG_ASSERT(device);
    return device;
}

std::int32_t PXTD3D8::deviceCount()
{
    return static_cast<std::int32_t>(mOpenDevices.size());
}

PXTPrimitiveType* PXTD3D8::primitiveType(std::int32_t method)
{
    return mPrimitiveTypes.primitiveType(method);
}

PXTTexture* PXTD3D8::nullTexture()
{
    return &mNullTexture;
}

// The set is returned as a copy, so a caller can destroy() streams while looping over the result.
std::set<PXTStream*> PXTD3D8::streams()
{
    return mStreams;
}

std::set<PXTTexture*> PXTD3D8::textures()
{
    return mTextures;
}

std::set<PXTTransform*> PXTD3D8::transforms()
{
    return mTransforms;
}

std::set<PXTSpace*> PXTD3D8::spaces()
{
    return mSpaces;
}

std::set<PXTModel*> PXTD3D8::models()
{
    return mModels;
}

PXTShadeMode* PXTD3D8::shadeMode(std::int32_t method)
{
    return mShadeModes.shadeMode(method);
}

// CLOSED has no device to ask, and DRAWING must last until endFrame(), so both are returned
// untouched. A result other than the three tested leaves the state as it was. Nothing here resets
// a device: the way back from DOWN is close() and then open().
std::int32_t PXTD3D8::updateState()
{
    if (OPEN == mState || PAUSED == mState || DOWN == mState)
    {
        const HRESULT result = mContext.testCooperativeLevel();
        if (D3D_OK == result)
            mState = OPEN;
        else if (D3DERR_DEVICELOST == result)
            mState = PAUSED;
        else if (D3DERR_DEVICENOTRESET == result)
            mState = DOWN;
    }
    return mState;
}

// The states run from CLOSED, 1, to DRAWING, 5; the 0 set by the destructor falls outside.
bool PXTD3D8::invariant() const
{
    return 0 < mState && mState < 6 && mFrameDepth >= 0;
}

// True means listed, not running: open() asks this while still CLOSED, before a device exists.
bool PXTD3D8::isOpen(PXTDevice* device) const
{
    return device != nullptr && listedDevice(device) != nullptr;
}

IDirect3DDevice8* PXTD3D8::d3DDevice() const
{
    return mContext.d3DDevice();
}

PXTD3D8Device* PXTD3D8::listedDevice(PXTDevice* device) const
{
    // Compared as PXTDevice pointers: a stale one is never converted.
    for (PXTD3D8Device* listed : mOpenDevices)
        if (static_cast<PXTDevice*>(listed) == device)
            return listed;
    return nullptr;
}

// destroy() removes this user record again, so the two calls must stay paired.
void PXTD3D8::adopt(PXTResource* resource)
{
    resource->addUser(this);
    registerKeys(*resource, &mChangeKey, &mResourceKey, &mSwitchKey);
}

void PXTD3D8::openAndCommit(PXTResource* resource)
{
    if (CLOSED == mState)
        return;
    resource->open(&mResourceKey);
    resource->commit(&mChangeKey);
}
