/*
 * Checks sprite types and sprites against a recording library, which keeps streams, models, draws
 * and a log of calls in memory instead of using a device. Creating a sprite type fills one stream
 * with four vertices per frame and makes one model per frame; drawing then picks a model by column
 * and row. The tests follow this from vertex data to the drawn range, and then check that
 * destroying the type returns its resources and user records. Call order matters, as the log is
 * compared entry by entry.
 */
#include "graphics/pxtsprite.h"

#include "tests/graphics/failure.h"
#include "tests/graphics/recordinglibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;

namespace
{
// Gives an image a size without setting its pixels, as these tests look at addresses and not at
// picture content.
PXTImage imageOfSize(std::int32_t columns, std::int32_t rows)
{
    PXTImage image;
    image.resize(columns, rows);
    return image;
}

// The point x0, y0 is the bottom left and x1, y1 the top right, with y growing upward.
struct Corners
{
    float x0, y0, x1, y1;
};

// The four vertices of a frame, in the order top left, bottom left, top right, bottom right.
std::vector<std::pair<float, float>> quad(const Corners& c)
{
    // In this order the four vertices form a triangle strip, whose two triangles share the
    // diagonal from bottom left to top right.
    return {{c.x0, c.y1}, {c.x0, c.y0}, {c.x1, c.y1}, {c.x1, c.y0}};
}

// Turns vectors into pairs, which can be compared and printed. Access through at() makes a stream
// with too few vertices throw instead of reading past its end.
std::vector<std::pair<float, float>> pairs(const std::vector<PXTVector>& vectors, std::size_t first, std::size_t count)
{
    std::vector<std::pair<float, float>> result;
    for (std::size_t i = first; i < first + count; ++i)
        result.emplace_back(vectors.at(i).x(), vectors.at(i).y());
    return result;
}

class SpriteTypeTest : public testing::Test
{
protected:
    // A failed check while the library is torn down ends the test program.
    ~SpriteTypeTest() noexcept override {}

    // Builds a sprite type on a square image and remembers the texture and the stream behind it.
    // The caller owns the result and must let it go while mLibrary still exists, which holds for a
    // local variable in a test body.
    std::unique_ptr<PXTSpriteType> make(std::int32_t imageSize, std::int32_t columns, std::int32_t rows, float width,
                                        float height, float anchorX, float anchorY)
    {
        mTexture = mLibrary.createTexture(imageOfSize(imageSize, imageSize));
        std::unique_ptr<PXTSpriteType> spriteType(
            createSpriteType(&mLibrary, blender(), mTexture, columns, rows, width, height, anchorX, anchorY));
        // Can be asked only after the sprite type is made, since its construction creates the
        // stream.
        mStream = mLibrary.lastStream();
        return spriteType;
    }

    PXTBlender* blender() { return mLibrary.blender(PXTBlender::ALPHA_BLENDING); }

    recording::Library mLibrary;
    PXTTexture* mTexture = nullptr;
    recording::Stream* mStream = nullptr;
};
} // namespace

TEST_F(SpriteTypeTest, OneFrameCoversTheImageFromTexelCentreToTexelCentre)
{
    const auto spriteType = make(64, 1, 1, 32.0f, 32.0f, 0.5f, 0.5f);
    EXPECT_EQ(spriteType->frameColumnCount(), 1);
    EXPECT_EQ(spriteType->frameRowCount(), 1);

    ASSERT_NE(mStream, nullptr);
    EXPECT_EQ(mStream->vertexFormat(), PXTStream::TEXTURED_VERTEX_FORMAT);
    EXPECT_EQ(mStream->vertexCount(), 4);
    EXPECT_FALSE(mStream->isIndexed());
    // A 32 by 32 frame anchored in its middle reaches 16 units to each side of the origin.
    EXPECT_EQ(pairs(mStream->positionData, 0, 4), quad({-16.0f, -16.0f, 16.0f, 16.0f}));
    // Addresses run from the centre of the first texel to that of the last, half a texel inside
    // the image. The top vertices take the low row address, because image rows count downward
    // while y grows upward.
    const float low = 0.5f / 64.0f;
    const float high = 63.5f / 64.0f;
    EXPECT_THAT(pairs(mStream->addressData, 0, 4),
                ElementsAre(std::pair{low, low}, std::pair{low, high}, std::pair{high, low}, std::pair{high, high}));
    for (const PXTColor& color : mStream->colorData)
        EXPECT_EQ(color.word(), 0xFFFFFFFFu);

    // The stream is filled inside one change bracket, then the models are made.
    EXPECT_THAT(mLibrary.log, ElementsAre("createTexture texture1", "createStream stream2 2 4 0", "beginChange stream2",
                                          "setColors stream2", "setPositions stream2", "setAddresses stream2",
                                          "endChange stream2", "createModel model3 stream2"));
    EXPECT_FALSE(mStream->isChanging());
}

TEST_F(SpriteTypeTest, AnchorsPlaceTheOrigin)
{
    struct Case
    {
        float anchorX, anchorY;
        Corners corners;
    };
    // The lower left corner is minus anchor times size. With anchor (1, 0.25) and size 40 by 10 it
    // is (-40, -2.5), and adding the size gives (0, 7.5) for the upper right.
    for (const Case& c : {Case{0.5f, 1.0f, {-20.0f, -10.0f, 20.0f, 0.0f}}, Case{0.5f, 0.0f, {-20.0f, 0.0f, 20.0f, 10.0f}},
                          Case{0.0f, 0.0f, {0.0f, 0.0f, 40.0f, 10.0f}}, Case{1.0f, 0.25f, {-40.0f, -2.5f, 0.0f, 7.5f}}})
    {
        // A new library for each case makes lastStream() refer to the sprite type of that case. It
        // is declared first and so outlives the sprite type.
        recording::Library library;
        PXTTexture* texture = library.createTexture(imageOfSize(16, 16));
        const std::unique_ptr<PXTSpriteType> spriteType(createSpriteType(
            &library, library.blender(PXTBlender::NO_BLENDING), texture, 2, 1, 40.0f, 10.0f, c.anchorX, c.anchorY));
        // Every frame has the same positions.
        EXPECT_EQ(pairs(library.lastStream()->positionData, 0, 4), quad(c.corners)) << c.anchorX << " " << c.anchorY;
        EXPECT_EQ(pairs(library.lastStream()->positionData, 4, 4), quad(c.corners)) << c.anchorX << " " << c.anchorY;
    }
}

TEST_F(SpriteTypeTest, GridFramesAreModelsInRowOrder)
{
    const auto spriteType = make(256, 4, 4, 1.0f, 1.0f, 0.5f, 0.5f);
    // Sixteen frames with four vertices each, sharing one stream.
    ASSERT_EQ(mStream->vertexCount(), 64);

    // Frame (column 1, row 2) is model 9: pixel columns 64-127, rows 128-191.
    const float u0 = 64.5f / 256.0f, u1 = 127.5f / 256.0f, v0 = 128.5f / 256.0f, v1 = 191.5f / 256.0f;
    // The frame number is row * columns + column, here 2 * 4 + 1 = 9, so its vertices start at 4 *
    // 9 = 36.
    EXPECT_THAT(pairs(mStream->addressData, 36, 4),
                ElementsAre(std::pair{u0, v0}, std::pair{u0, v1}, std::pair{u1, v0}, std::pair{u1, v1}));

    // The column comes first, then the row; swapped, this would draw frame 6 with first vertex 24.
    spriteType->draw(1, 2);
    ASSERT_EQ(mLibrary.drawnModels.size(), 1u);
    const PXTModel* model = mLibrary.drawnModels[0];
    EXPECT_EQ(model->range().first(), 36);
    EXPECT_EQ(model->range().count(), 4);
    EXPECT_EQ(model->stream(), mStream);
    EXPECT_EQ(model->primitiveType()->method(), PXTPrimitiveType::TRIANGLE_STRIP);
    EXPECT_EQ(model->shadeMode()->method(), PXTShadeMode::FLAT_SHADING);
    EXPECT_EQ(model->blender(), blender());
    EXPECT_EQ(model->texture(), mTexture);
    EXPECT_EQ(mLibrary.log.back(), "render stream2 36 4");

    // Drawing a frame is one draw of a prepared model: no new resource, no change.
    EXPECT_EQ(mLibrary.models().size(), 16u);
    // Still one stream after drawing, as the frames differ just in the range their models draw.
    EXPECT_EQ(mLibrary.streams().size(), 1u);
}

TEST_F(SpriteTypeTest, RecordsItsUsesAndGivesEverythingBack)
{
    auto spriteType = make(64, 2, 2, 8.0f, 8.0f, 0.5f, 0.5f);
    // The sprite type is entered as a user of the library, the blender and the texture, one record
    // each.
    EXPECT_EQ(mLibrary.userCount(spriteType.get()), 1u);
    EXPECT_EQ(blender()->userCount(spriteType.get()), 1u);
    EXPECT_EQ(mTexture->userCount(spriteType.get()), 1u);
    EXPECT_EQ(mLibrary.models().size(), 4u);

    // Kept as a key for the user records after the object is gone; it is not dereferenced.
    const PXTObject* raw = spriteType.get();
    // Cleared so that the list below holds nothing but the teardown.
    mLibrary.log.clear();
    spriteType.reset();
    // The models go first because they use the stream, which can be given up once none of them is
    // left.
    EXPECT_THAT(mLibrary.log,
                ElementsAre("destroy model3", "destroy model4", "destroy model5", "destroy model6", "destroy stream2"));
    EXPECT_TRUE(mLibrary.models().empty());
    EXPECT_TRUE(mLibrary.streams().empty());
    EXPECT_EQ(mLibrary.userCount(raw), 0u);
    EXPECT_EQ(blender()->userCount(raw), 0u);
    EXPECT_EQ(mTexture->userCount(raw), 0u);
}

TEST_F(SpriteTypeTest, RefusesBadArguments)
{
    // Neither 256 nor 128 is divisible by 3, so a grid of 3 fails in either direction, and the
    // differing sides keep columns and rows apart.
    mTexture = mLibrary.createTexture(imageOfSize(256, 128));
    struct Case
    {
        PXTLibrary* library;
        PXTBlender* blender;
        PXTTexture* texture;
        std::int32_t columns, rows;
        float width, height;
        const char* failure;
    };
    PXTBlender* b = blender();
    // Each row spoils one argument and leaves the others valid, so the reported expression
    // identifies the check that refused it.
    const std::vector<Case> cases{
        {nullptr, b, mTexture, 1, 1, 1.0f, 1.0f, "mPXT"},
        {&mLibrary, nullptr, mTexture, 1, 1, 1.0f, 1.0f, "mBlender"},
        {&mLibrary, b, nullptr, 1, 1, 1.0f, 1.0f, "mTexture"},
        {&mLibrary, b, mTexture, 0, 1, 1.0f, 1.0f, "0 < mFrameColumnCount"},
        {&mLibrary, b, mTexture, 1, -2, 1.0f, 1.0f, "0 < mFrameRowCount"},
        {&mLibrary, b, mTexture, 1, 1, 0.0f, 1.0f, "0.0f < mWidth"},
        {&mLibrary, b, mTexture, 1, 1, 1.0f, -1.0f, "0.0f < mHeight"},
        {&mLibrary, b, mTexture, 3, 1, 1.0f, 1.0f, "0 == (TEXTURE_COLUMN_COUNT % mFrameColumnCount)"},
        {&mLibrary, b, mTexture, 1, 3, 1.0f, 1.0f, "0 == (TEXTURE_ROW_COUNT % mFrameRowCount)"},
    };
    for (const Case& c : cases)
    {
        const Failure failure = failureOf(
            [&] { createSpriteType(c.library, c.blender, c.texture, c.columns, c.rows, c.width, c.height, 0.5f, 0.5f); });
        EXPECT_EQ(failure.text, c.failure);
        EXPECT_EQ(failure.fileName, "pxtsprite.cpp");
    }
    // The refused calls above must not leave a stream behind in the library.
    EXPECT_TRUE(mLibrary.streams().empty());
    // An anchor of 1.5 lies outside the frame and is caught by the invariant, not by a check of
    // its own. It comes after the stream count, which therefore says nothing about this case.
    EXPECT_EQ(failureOf([&] { createSpriteType(&mLibrary, b, mTexture, 1, 1, 1.0f, 1.0f, 1.5f, 0.5f); }).text,
              "invariant()");
}

TEST_F(SpriteTypeTest, SpriteDrawsTheFrameItWasLastSetTo)
{
    const auto spriteType = make(256, 4, 4, 1.0f, 1.0f, 0.5f, 0.5f);
    // The sprite starts at column 2, row 3, and is declared after its type so that it goes first.
    std::unique_ptr<PXTSprite> sprite(createSprite(spriteType.get(), 2, 3));
    EXPECT_EQ(spriteType->userCount(sprite.get()), 1u);

    sprite->draw();
    sprite->setFrame(0, 0);
    sprite->draw();
    ASSERT_EQ(mLibrary.drawnModels.size(), 2u);
    // Column 2 in row 3 is frame 3 * 4 + 2 = 14, whose first vertex is 56. The second draw uses
    // the new frame, and the range already recorded stays as it was.
    EXPECT_EQ(mLibrary.drawnModels[0]->range().first(), 4 * (3 * 4 + 2));
    EXPECT_EQ(mLibrary.drawnModels[1]->range().first(), 0);

    PXTSprite* raw = sprite.get();
    sprite.reset();
    // Destroying the sprite takes back its record on the type, which itself lives on.
    EXPECT_EQ(spriteType->userCount(raw), 0u);
}
