/*
 * Draws animation frames cut from one texture laid out as a grid. A sprite type builds a stream
 * with 4 vertices for each frame and one model for each frame, both in row order, so a frame's
 * column and row lead straight to its model. A sprite stores only a frame position and a pointer
 * to its type, which many sprites can share. Where a sprite appears depends on the transforms in
 * force when it is drawn.
 */
#include "graphics/pxtsprite.h"

#include "foundation/dbgexception.h"

#include <new>

PXTSpriteType::PXTSpriteType(PXTLibrary* pXT, PXTBlender* blender, PXTTexture* texture, std::int32_t frameColumnCount,
                             std::int32_t frameRowCount, float width, float height, const PXTUnitScalar& anchorX,
                             const PXTUnitScalar& anchorY)
    : mPXT(pXT), mBlender(blender), mTexture(texture), mFrameColumnCount(frameColumnCount),
      mFrameRowCount(frameRowCount), mWidth(width), mHeight(height), mAnchorX(anchorX), mAnchorY(anchorY),
      mStream(nullptr)
{
    DBG_ASSERT(mPXT);
    DBG_ASSERT(mBlender);
    DBG_ASSERT(mTexture);
    DBG_ASSERT(0 < mFrameColumnCount);
    DBG_ASSERT(0 < mFrameRowCount);
    DBG_ASSERT(0.0f < mWidth);
    DBG_ASSERT(0.0f < mHeight);

    mPXT->addUser(this);
    mBlender->addUser(this);
    mTexture->addUser(this);

    // The stream must exist before the models, since each model refers to a part of it.
    buildStream();
    buildModels();
    DBG_ASSERT(invariant());
}

PXTSpriteType::~PXTSpriteType() noexcept(false)
{
    DBG_ASSERT(invariant());
    // The models go first because they are users of the stream. The library is needed for both
    // steps, so its own registration is removed only afterwards.
    for (PXTModel* model : mModels)
        mPXT->destroy(model);
    mModels.clear();
    DBG_ASSERT(0 == mModels.size());
    mPXT->destroy(mStream);
    mStream = nullptr;

    mPXT->removeUser(this);
    mBlender->removeUser(this);
    mTexture->removeUser(this);
    mPXT = nullptr;
}

// Frames are numbered along the rows: with 4 columns, column 2 of row 1 is model 6. The position
// is not checked, and column 4 of row 0 would select model 4, the first frame of the next row.
void PXTSpriteType::draw(std::int32_t column, std::int32_t row)
{
    mPXT->drawModel(mModels[static_cast<std::size_t>(row * mFrameColumnCount + column)]);
}

bool PXTSpriteType::invariant() const
{
    return mPXT && mBlender && (1 <= mFrameColumnCount) && (1 <= mFrameRowCount) && (0.0f < mWidth) &&
           (0.0f < mHeight);
}

void PXTSpriteType::buildStream()
{
    DBG_ASSERT(0 == mModels.size());
    DBG_ASSERT(0 == mStream);

    // Needs a texture with an image; the null texture raises an error here.
    const PXTImage& image = mTexture->image();
    const std::int32_t TEXTURE_COLUMN_COUNT = image.columnCount();
    const std::int32_t TEXTURE_ROW_COUNT = image.rowCount();
    // The grid must divide the image evenly, or the frames would drift against the picture. An
    // image 64 wide with 4 columns gives cells of 16.
    DBG_ASSERT(0 == (TEXTURE_COLUMN_COUNT % mFrameColumnCount));
    DBG_ASSERT(0 == (TEXTURE_ROW_COUNT % mFrameRowCount));
    const std::int32_t cellWidth = TEXTURE_COLUMN_COUNT / mFrameColumnCount;
    const std::int32_t cellHeight = TEXTURE_ROW_COUNT / mFrameRowCount;

    const std::size_t FRAME_COUNT = static_cast<std::size_t>(mFrameColumnCount) * static_cast<std::size_t>(mFrameRowCount);
    const std::size_t VERTEX_COUNT = 4 * FRAME_COUNT;
    const std::int32_t vertexCount = static_cast<std::int32_t>(VERTEX_COUNT);

    mStream = mPXT->createStream(PXTStream::TEXTURED_VERTEX_FORMAT, vertexCount, 0);
    // The setters below are enclosed by beginChange and endChange, so the stream is filled in one
    // change.
    mPXT->beginChange(mStream);

    // Opaque white for all vertices.
    const std::vector<PXTColor> colorVector(VERTEX_COUNT, PXTColor(0xFFFFFFFFu));
    DBG_ASSERT(VERTEX_COUNT == colorVector.size());
    mStream->setColors(0, PXTRange(0, vertexCount), colorVector);

    // The anchor is the point of the frame that lies at the origin, as a fraction of its size.
    // With width 32, anchor 0.5 gives x from -16 to 16 and anchor 0 gives 0 to 32.
    const float x0 = -(mAnchorX.value() * mWidth);
    const float x1 = x0 + mWidth;
    const float y0 = -(mAnchorY.value() * mHeight);
    const float y1 = y0 + mHeight;
    std::vector<PXTVector> positionVector;
    positionVector.reserve(VERTEX_COUNT);
    for (std::size_t frame = 0; frame < FRAME_COUNT; ++frame)
    {
        // The order suits a triangle strip: corners 0, 1, 2 and then 1, 2, 3 cover the rectangle.
        // All frames share the same corners, so changing the frame does not move the sprite.
        positionVector.emplace_back(x0, y1);
        positionVector.emplace_back(x0, y0);
        positionVector.emplace_back(x1, y1);
        positionVector.emplace_back(x1, y0);
    }
    DBG_ASSERT(VERTEX_COUNT == positionVector.size());
    mStream->setPositions(0, PXTRange(0, vertexCount), positionVector);

    std::vector<PXTVector> adressVector;
    adressVector.reserve(VERTEX_COUNT);
    for (std::int32_t row = 0; row < mFrameRowCount; ++row)
    {
        for (std::int32_t column = 0; column < mFrameColumnCount; ++column)
        {
            const std::int32_t cx = column * cellWidth;
            const std::int32_t cy = row * cellHeight;
            // Same corner order as the positions, with the first image row at y1, so the picture
            // stands upright when y points up. The addresses are centres of the cell's outermost
            // texels: for cell width 16, column 1 runs from texel 16 to 31. Filtering at the edges
            // then does not blend in the neighbouring frame.
            adressVector.push_back(mTexture->address(cx, cy));
            adressVector.push_back(mTexture->address(cx, cy + cellHeight - 1));
            adressVector.push_back(mTexture->address(cx + cellWidth - 1, cy));
            adressVector.push_back(mTexture->address(cx + cellWidth - 1, cy + cellHeight - 1));
        }
    }
    DBG_ASSERT(VERTEX_COUNT == adressVector.size());
    mStream->setAddresses(0, PXTRange(0, vertexCount), adressVector);

    mPXT->endChange(mStream);
}

void PXTSpriteType::buildModels()
{
    DBG_ASSERT(0 == mModels.size());
    DBG_ASSERT(mStream);

    PXTPrimitiveType* primitiveType = mPXT->primitiveType(PXTPrimitiveType::TRIANGLE_STRIP);
    // Flat shading loses nothing here, as the vertices of a frame all have the same colour.
    PXTShadeMode* shadeMode = mPXT->shadeMode(PXTShadeMode::FLAT_SHADING);
    const std::size_t FRAME_COUNT = static_cast<std::size_t>(mFrameColumnCount) * static_cast<std::size_t>(mFrameRowCount);
    for (std::size_t frame = 0; frame < FRAME_COUNT; ++frame)
    {
        // Each frame takes 4 consecutive vertices, so frame 6 starts at vertex 24. The models must
        // be added in the order in which buildStream wrote the vertices, because draw relies on
        // it.
        const PXTRange range(static_cast<std::int32_t>(4 * frame), 4);
        mModels.push_back(mPXT->createModel(mStream, range, primitiveType, shadeMode, mBlender, mTexture));
    }
    DBG_ASSERT(FRAME_COUNT == mModels.size());
}

// Registers with the sprite type, which must outlive the sprite. The frame position is stored
// unchecked and first used by draw.
PXTSprite::PXTSprite(PXTSpriteType* spriteType, std::int32_t frameColumn, std::int32_t frameRow)
    : mSpriteType(spriteType), mFrameColumn(frameColumn), mFrameRow(frameRow)
{
    mSpriteType->addUser(this);
}

PXTSprite::~PXTSprite() noexcept(false)
{
    mSpriteType->removeUser(this);
}

// Takes effect at the next draw. Column and row must lie inside the grid of the sprite type.
void PXTSprite::setFrame(std::int32_t column, std::int32_t row)
{
    mFrameColumn = column;
    mFrameRow = row;
}

void PXTSprite::draw()
{
    mSpriteType->draw(mFrameColumn, mFrameRow);
}

// A failed allocation gives null and is caught by the check. An exception from the constructor
// still passes through to the caller.
PXTSpriteType* createSpriteType(PXTLibrary* library, PXTBlender* blender, PXTTexture* texture,
                                std::int32_t frameColumnCount, std::int32_t frameRowCount, float width, float height,
                                const PXTUnitScalar& anchorX, const PXTUnitScalar& anchorY)
{
    PXTSpriteType* spriteType = new (std::nothrow)
        PXTSpriteType(library, blender, texture, frameColumnCount, frameRowCount, width, height, anchorX, anchorY);
    DBG_ASSERT(spriteType);
    return spriteType;
}

PXTSprite* createSprite(PXTSpriteType* spriteType, std::int32_t frameColumn, std::int32_t frameRow)
{
    PXTSprite* sprite = new (std::nothrow) PXTSprite(spriteType, frameColumn, frameRow);
    DBG_ASSERT(sprite);
    return sprite;
}
