/*
 * Draws one picture through the Direct3D 8 library on a full-screen device and checks the
 * presented pixels at chosen world points. SetUp opens the library and then builds textures, the
 * sprite types and font on top of them, and the transforms; TearDown takes users down before what
 * they use. drawPicture and checkPicture rely on the same places and sizes, so a change in one or
 * in SetUp needs a matching change in the other. The second test repeats the picture after a lost
 * device has been closed and opened again.
 */
#include "graphics/pxtboot.h"
#include "graphics/pxtd3d8.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttext.h"
#include "graphics/pxttransform.h"
#include "platform/sdl/d3d8hook.h"
#include "tests/platform/displayfixture.h"
#include "tests/platform/nearcolour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using testsupport::near;

// Colours are words of alpha, red, green and blue from the highest byte down, so the background is
// opaque with 0x20, 0x20 and 0x40.
constexpr std::uint32_t BACKGROUND = 0xFF202040u;
constexpr std::uint32_t RED = 0xFFFF0000u;
constexpr std::uint32_t GREEN = 0xFF00FF00u;
constexpr std::uint32_t BLUE = 0xFF0000FFu;
constexpr std::uint32_t YELLOW = 0xFFFFFF00u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

// A 2 x 2 grid of 32-pixel frames in four colours, each with a white 4 x 4 block at its top left.
PXTImage frameSheet()
{
    const std::uint32_t colours[2][2] = {{RED, GREEN}, {BLUE, YELLOW}};
    PXTImage image;
    image.resize(64, 64);
    // Pixel (40, 10) lies in frame column 40 / 32 = 1 and row 0, and 40 % 32 = 8 is outside the
    // white block, so it is green. The block sits in one corner, which makes a mirrored or turned
    // frame visible.
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            image.pixel(column, row) =
                PXTColor(column % 32 < 4 && row % 32 < 4 ? WHITE : colours[row / 32][column / 32]);
    return image;
}

// 16 x 16 cells; only 'I' has ink: cell columns 6 to 9.
PXTImage fontSheet()
{
    PXTImage image;
    image.resize(256, 256);
    // Alpha zero everywhere first, so that with alpha blending the cells show nothing but their
    // ink.
    for (int row = 0; row < 256; ++row)
        for (int column = 0; column < 256; ++column)
            image.pixel(column, row) = PXTColor(0u);
    // 'I' is 73, which is cell column 9 and row 4: its ink fills columns 150 to 153 and rows 64 to
    // 79 of the sheet.
    const int cellColumn = 'I' % 16, cellRow = 'I' / 16;
    for (int row = 0; row < 16; ++row)
        for (int column = 6; column <= 9; ++column)
            image.pixel(cellColumn * 16 + column, cellRow * 16 + row) = PXTColor(WHITE);
    return image;
}

// Red on the left half, blue on the right.
PXTImage halves()
{
    PXTImage image;
    image.resize(8, 8);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            image.pixel(column, row) = PXTColor(column < 4 ? RED : BLUE);
    return image;
}

// The library on the 800 x 600 full-screen configuration of a window of the private display. The world
// (-800 ... 800, -600 ... 600) covers the back buffer: world (x, y) lies on the pixel ((x + 800) / 2,
// (600 - y) / 2) from the top left.
class D3D8LibraryDisplay : public testsupport::DisplayTest
{
protected:
    void SetUp() override
    {
        window = openWindow("Murkwell", 0, 0, 320, 200);
        // A failure here leaves SetUp with the library still null, which is why TearDown asks for
        // it.
        ASSERT_NE(window, nullptr);
        library = openPXT(1, &window);
        library->open(fullScreen800());
        space = library->createSpace(-800, 800, -600, 600);
        frames = library->createTexture(frameSheet());
        glyphs = library->createTexture(fontSheet());
        split = library->createTexture(halves());
        // A frame of 32 x 32 texels covers 64 x 64 world units, which are 32 x 32 pixels, so
        // texels and pixels match one to one. The two halves put the origin at the centre.
        spriteType = createSpriteType(library, library->blender(PXTBlender::ALPHA_BLENDING), frames, 2, 2, 64, 64, 0.5f,
                                      0.5f);
        // One world unit in size; the scaling transform alone gives it its extent on the screen.
        unitType = createSpriteType(library, library->blender(PXTBlender::NO_BLENDING), split, 1, 1, 1, 1, 0.5f, 0.5f);
        // A cell of 16 texels becomes 32 units, so the 4 inked columns of 'I' are 8 units wide; 4
        // more units separate the glyphs.
        font = createFont(glyphs, PXTFont::PROPORTIONAL_WIDTH, 4, 0, 32, 32);
        label = createLabel(library, font, library->blender(PXTBlender::ALPHA_BLENDING), "II", 0.0f, 0.0f,
                            PXTColor(YELLOW));
        rotation = createRotation(library, 3.141592654f / 2);
        scaling = createScaling(library, PXTVector(200, 100));
        translation = createTranslation(library, PXTVector(400, 0));
        // Gives (-600, 400), (-400, 400), (-600, 200) and (-400, 200), in the order of the frames
        // in the sheet.
        for (int i = 0; i < 4; ++i)
            places[i] = createTranslation(library, PXTVector(-600.0f + 200 * (i % 2), 400.0f - 200 * (i / 2)));
        labelPlace = createTranslation(library, PXTVector(0, -400));
    }

    void TearDown() override
    {
        if (library)
        {
            for (PXTTransform* t : {rotation, scaling, translation, places[0], places[1], places[2], places[3],
                                    labelPlace})
                library->destroy(t);
            // The label uses the font, and the font and sprite types use the textures, so they go
            // in this order, before the library closes.
            destroyLabel(label);
            destroyFont(font);
            delete unitType;
            delete spriteType;
            library->destroy(split);
            library->destroy(glyphs);
            library->destroy(frames);
            library->destroy(space);
            library->close();
            closePXT(library);
        }
        testsupport::DisplayTest::TearDown();
    }

    PXTDevice* fullScreen800()
    {
        for (std::int32_t i = 0; i < library->deviceCount(); ++i)
        {
            PXTDevice* d = library->device(i);
            if (d->type() == PXTDevice::HAL_DEVICE && d->screenMode() == PXTDevice::FULL_SCREEN &&
                d->width() == 800 && d->height() == 600 && d->colorFormat() == PXTDevice::X8R8G8B8_COLOR_FORMAT)
                return d;
        }
        // Records the failure and goes on, since a fatal assertion cannot be used in a function
        // that returns a value.
        ADD_FAILURE() << "no 800 x 600 full-screen configuration";
        return nullptr;
    }

    void drawPicture()
    {
        library->beginFrame(space);
        library->clear(PXTColor(BACKGROUND));
        for (int i = 0; i < 4; ++i)
        {
            // Each place is popped again before the next is pushed; otherwise the translations
            // would add up.
            library->pushTransform(places[i]);
            spriteType->draw(i % 2, i / 2);
            library->popTransform();
        }
        library->pushTransform(labelPlace);
        label->draw();
        library->popTransform();
        // The transform pushed first acts first on the sprite. The middle of its left half,
        // (-0.25, 0), turns to (0, -0.25), is scaled to (0, -25) and moved to (400, -25).
        library->pushTransform(rotation);
        library->pushTransform(scaling);
        library->pushTransform(translation);
        unitType->draw(0, 0);
        library->popTransform();
        library->popTransform();
        library->popTransform();
        library->endFrame();
        library->present();
    }

    std::vector<std::uint32_t> frontBuffer()
    {
        UINT width = 0, height = 0;
        std::vector<D3DCOLOR> pixels;
        // Relies on openPXT having made a PXTD3D8, as a static_cast does not check it. The front
        // buffer holds what was presented, so present() must come first.
        EXPECT_EQ(static_cast<PXTD3D8*>(library)->d3DDevice()->GetFrontBuffer(&width, &height, &pixels), D3D_OK);
        EXPECT_EQ(width, 800u);
        EXPECT_EQ(height, 600u);
        return std::vector<std::uint32_t>(pixels.begin(), pixels.end());
    }

    // The pixel under the world point.
    static std::uint32_t at(const std::vector<std::uint32_t>& picture, float x, float y)
    {
        // World y grows upwards and rows grow downwards: (400, -25) gives column 600 and row 312.
        // The index is not checked, so x must stay below 800 and y above -600.
        const int column = static_cast<int>((x + 800) / 2), row = static_cast<int>((600 - y) / 2);
        return picture[static_cast<std::size_t>(row) * 800 + column];
    }

    void checkPicture(const std::vector<std::uint32_t>& picture)
    {
        // Ends the check on a wrong size, before at() indexes into the picture.
        ASSERT_EQ(picture.size(), 800u * 600u);
        EXPECT_TRUE(near(at(picture, -790, 590), BACKGROUND));
        // Sprite frames: 64 x 64 world units around their places, their top-left texels white.
        const std::uint32_t colours[4] = {RED, GREEN, BLUE, YELLOW};
        for (int i = 0; i < 4; ++i)
        {
            const float x = -600.0f + 200 * (i % 2), y = 400.0f - 200 * (i / 2);
            EXPECT_TRUE(near(at(picture, x, y), colours[i])) << "frame " << i;
            // The corner lies 32 units from the centre and the white block reaches 8 units
            // inwards, so a distance of 29 falls inside it. A distance of 40 is past the edge.
            EXPECT_TRUE(near(at(picture, x - 29, y + 29), WHITE)) << "frame " << i;
            EXPECT_TRUE(near(at(picture, x + 29, y - 29), colours[i])) << "frame " << i;
            EXPECT_TRUE(near(at(picture, x - 29, y - 29), colours[i])) << "frame " << i;
            EXPECT_TRUE(near(at(picture, x + 40, y), BACKGROUND)) << "frame " << i;
        }
        // "II": glyphs 4 / 16 x 32 = 8 units wide, 4 apart, 32 high, from (0, -400) up and right.
        EXPECT_TRUE(near(at(picture, 4, -384), YELLOW));
        // The first glyph covers x from 0 to 8 and the second from 12 to 20. Thus 10 is in the
        // gap, 16 in the middle of the second and 24 behind the text; -384 is half the height
        // above the base at -400.
        EXPECT_TRUE(near(at(picture, 10, -384), BACKGROUND));
        EXPECT_TRUE(near(at(picture, 16, -384), YELLOW));
        EXPECT_TRUE(near(at(picture, 24, -384), BACKGROUND));
        EXPECT_TRUE(near(at(picture, 4, -420), BACKGROUND));
        // The unit sprite turned a quarter, then scaled to 200 x 100, then moved to (400, 0): its red left
        // half lies below, its blue right half above.
        EXPECT_TRUE(near(at(picture, 400, -25), RED));
        // Tells the order of the transforms. Scaled after the turn, the sprite spans x from 300 to
        // 500 and y from -50 to 50; scaled before it, the sprite would be 100 wide and 200 high
        // and miss this point.
        EXPECT_TRUE(near(at(picture, 480, -25), RED));
        EXPECT_TRUE(near(at(picture, 400, 25), BLUE));
        EXPECT_TRUE(near(at(picture, 320, 40), BLUE));
        EXPECT_TRUE(near(at(picture, 400, 70), BACKGROUND));
        EXPECT_TRUE(near(at(picture, 520, 0), BACKGROUND));
    }

    PXTLibrary* library = nullptr;
    PXTSpace* space = nullptr;
    PXTTexture* frames = nullptr;
    PXTTexture* glyphs = nullptr;
    PXTTexture* split = nullptr;
    PXTSpriteType* spriteType = nullptr;
    PXTSpriteType* unitType = nullptr;
    PXTFont* font = nullptr;
    PXTLabel* label = nullptr;
    PXTTransform* rotation = nullptr;
    PXTTransform* scaling = nullptr;
    PXTTransform* translation = nullptr;
    PXTTransform* places[4] = {};
    PXTTransform* labelPlace = nullptr;
};

TEST_F(D3D8LibraryDisplay, DrawsFramesTextAndATransformedSpriteWhereTheFormulasPutThem)
{
    drawPicture();
    checkPicture(frontBuffer());
}

TEST_F(D3D8LibraryDisplay, DrawsTheSamePictureAfterALostDeviceIsClosedAndOpened)
{
    drawPicture();
    const std::vector<std::uint32_t> before = frontBuffer();

    holdDeviceLoss(static_cast<PXTD3D8*>(library)->d3DDevice(), true);
    // While the loss is held the library only pauses; once it ends, the state is DOWN until the
    // library is closed and opened.
    EXPECT_EQ(library->updateState(), PXTLibrary::PAUSED);
    drawPicture(); // a frame drawn while lost fails nothing
    holdDeviceLoss(static_cast<PXTD3D8*>(library)->d3DDevice(), false);
    EXPECT_EQ(library->updateState(), PXTLibrary::DOWN);

    // Textures, font, sprite types and transforms are not made again, so they must survive the
    // closing of the device.
    library->close();
    library->open(fullScreen800());
    EXPECT_EQ(library->updateState(), PXTLibrary::OPEN);
    drawPicture();
    const std::vector<std::uint32_t> after = frontBuffer();
    checkPicture(after);
    // Compared exactly rather than with near(): the same calls must give the same pixels.
    EXPECT_TRUE(before == after);
}
} // namespace
