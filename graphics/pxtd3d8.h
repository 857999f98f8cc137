#pragma once

// The graphics library on Direct3D 8.

#include "graphics/pxt.h"
#include "graphics/pxtd3d8context.h"
#include "graphics/pxtd3d8device.h"
#include "graphics/pxtd3d8methods.h"
#include "graphics/pxtd3d8texture.h"

#include <set>

class PXTD3D8 : public PXTLibrary
{
public:
    // CLOSED, with the display configurations listed.
    explicit PXTD3D8(const HWND* windowHandle);
    // The device must be closed first.
    ~PXTD3D8() noexcept(false) override;

    void beginChange(PXTModel* model) override;
    void beginChange(PXTSpace* space) override;
    void beginChange(PXTTransform* transform) override;
    void beginChange(PXTTexture* texture) override;
    void beginChange(PXTStream* stream) override;
    void beginFrame(PXTSpace* space) override;
    void clear(const PXTColor& color) override;
    void destroy(PXTModel* model) override;
    void destroy(PXTSpace* space) override;
    void destroy(PXTTransform* transform) override;
    void destroy(PXTTexture* texture) override;
    void destroy(PXTStream* stream) override;
    // Releases every device copy, the device and every display configuration, then lists them anew.
    void close() override;
    void drawModel(PXTModel* model) override;
    void endChange(PXTModel* model) override;
    void endChange(PXTSpace* space) override;
    void endChange(PXTTransform* transform) override;
    void endChange(PXTTexture* texture) override;
    void endChange(PXTStream* stream) override;
    void endFrame() override;
    // A configuration of the current list; creates the device and opens and commits every stream and texture.
    void open(PXTDevice* device) override;
    PXTStream* createStream(std::int32_t vertexFormat, std::int32_t vertexCount, std::int32_t indexCount) override;
    PXTTexture* createTexture(const PXTImage& image) override;
    PXTTransform* createTransform() override;
    PXTSpace* createSpace(float left, float right, float bottom, float top) override;
    PXTModel* createModel(PXTStream* stream, const PXTRange& range, PXTPrimitiveType* primitiveType,
                          PXTShadeMode* shadeMode, PXTBlender* blender, PXTTexture* texture) override;
    void popTransform() override;
    void pushTransform(PXTTransform* transform) override;
    void present() override;
    PXTBlender* blender(std::int32_t method) override;
    PXTDevice* activeDevice() override;
    PXTDevice* device(std::int32_t index) override;
    std::int32_t deviceCount() override;
    PXTPrimitiveType* primitiveType(std::int32_t method) override;
    PXTTexture* nullTexture() override;
    std::set<PXTStream*> streams() override;
    std::set<PXTTexture*> textures() override;
    std::set<PXTTransform*> transforms() override;
    std::set<PXTSpace*> spaces() override;
    std::set<PXTModel*> models() override;
    PXTShadeMode* shadeMode(std::int32_t method) override;
    std::int32_t updateState() override;

    bool invariant() const;
    // The device is one of the current display configurations.
    bool isOpen(PXTDevice* device) const;

    // The Direct3D device of the library, null while closed; for screenshots (GetFrontBuffer).
    IDirect3DDevice8* d3DDevice() const;

private:
    PXTD3D8Device* listedDevice(PXTDevice* device) const;
    // Records the library as user, gives the keys, opens and commits a stream or texture unless CLOSED.
    void adopt(PXTResource* resource);
    void openAndCommit(PXTResource* resource);

    PXTD3D8Context mContext;
    PXTKey mChangeKey;
    PXTKey mResourceKey;
    PXTKey mSwitchKey;
    PXTD3D8PrimitiveTypes mPrimitiveTypes;
    PXTD3D8ShadeModes mShadeModes;
    PXTD3D8Blenders mBlenders;
    PXTD3D8NullTexture mNullTexture;
    std::set<PXTStream*> mStreams;
    std::set<PXTTexture*> mTextures;
    PXTD3D8Devices mOpenDevices;
    std::set<PXTTransform*> mTransforms;
    std::set<PXTSpace*> mSpaces;
    std::set<PXTModel*> mModels;
    PXTD3D8Device* mOpenDevice = nullptr;
    PXTStream* mCurrentStream = nullptr;
    PXTPrimitiveType* mCurrentPrimitiveType = nullptr;
    PXTShadeMode* mCurrentShadeMode = nullptr;
    PXTBlender* mCurrentBlender = nullptr;
    PXTTexture* mCurrentTexture = nullptr;
    std::int32_t mFrameDepth = 0;
    std::int32_t mState = CLOSED;
};
