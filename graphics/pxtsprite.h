#pragma once

// Sprite types cut a texture into a grid of frames; sprites show one frame of a type.

#include "graphics/pxt.h"

#include <cstdint>
#include <vector>

class PXTSpriteType : public PXTObject
{
public:
    // Anchors: where the origin lies across (0 left, 1 right) and up (0 bottom, 1 top) a frame.
    PXTSpriteType(PXTLibrary* pXT, PXTBlender* blender, PXTTexture* texture, std::int32_t frameColumnCount,
                  std::int32_t frameRowCount, float width, float height, const PXTUnitScalar& anchorX,
                  const PXTUnitScalar& anchorY);
    ~PXTSpriteType() noexcept(false) override;

    std::int32_t frameColumnCount() const { return mFrameColumnCount; }
    std::int32_t frameRowCount() const { return mFrameRowCount; }

    // Inside a frame of the library; no range check on the frame.
    void draw(std::int32_t column, std::int32_t row);

    bool invariant() const;

private:
    void buildStream();
    void buildModels();

    PXTLibrary* mPXT;
    PXTBlender* mBlender;
    PXTTexture* mTexture;
    std::int32_t mFrameColumnCount;
    std::int32_t mFrameRowCount;
    float mWidth;
    float mHeight;
    PXTUnitScalar mAnchorX;
    PXTUnitScalar mAnchorY;
    PXTStream* mStream;
    std::vector<PXTModel*> mModels; // frame (c, r) at r * mFrameColumnCount + c
};

class PXTSprite : public PXTObject
{
public:
    PXTSprite(PXTSpriteType* spriteType, std::int32_t frameColumn, std::int32_t frameRow);
    ~PXTSprite() noexcept(false) override;

    void setFrame(std::int32_t column, std::int32_t row);
    void draw();

private:
    PXTSpriteType* mSpriteType;
    std::int32_t mFrameColumn;
    std::int32_t mFrameRow;
};

// Owned by the caller, who deletes them; a sprite type outlives its sprites.
PXTSpriteType* createSpriteType(PXTLibrary* library, PXTBlender* blender, PXTTexture* texture,
                                std::int32_t frameColumnCount, std::int32_t frameRowCount, float width, float height,
                                const PXTUnitScalar& anchorX, const PXTUnitScalar& anchorY);
PXTSprite* createSprite(PXTSpriteType* spriteType, std::int32_t frameColumn, std::int32_t frameRow);
