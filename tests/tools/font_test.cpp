#include "datafiles.h"
#include "tests/graphics/recordinglibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// The glyph sheet measured by the game's own font builder and label layout.
class GameFonts : public testing::Test
{
protected:
    // A failed check while the library is torn down ends the test program.
    ~GameFonts() noexcept override {}

    void TearDown() override
    {
        destroyFont(font2);
        destroyFont(font1);
    }

    // A glyph's width in texel columns, as the builder measured it.
    int columns(int glyph) const
    {
        return static_cast<int>(std::lround(font1->glyph(static_cast<char>(glyph)).width() / FONT_1_FRAME * cell));
    }

    // The width of a label of the text.
    float width(const std::string& text, PXTFont* font)
    {
        PXTLabel* label = createLabel(&library, font, library.blender(PXTBlender::ALPHA_BLENDING), text, 0.5f, 0.5f,
                                      PXTColor(0xFF00C000u));
        const float w = label->width();
        destroyLabel(label);
        return w;
    }

    // Whether a cell holds any pixel at all, or any clearly visible one.
    bool anyPixel(int glyph, unsigned minimumAlpha) const
    {
        const int fc = (glyph % 16) * cell, fr = (glyph / 16) * cell;
        for (int y = fr; y < fr + cell; ++y)
            for (int x = fc; x < fc + cell; ++x)
                if (texel(image, x, y) != 0u && alphaOf(texel(image, x, y)) >= minimumAlpha)
                    return true;
        return false;
    }
    bool visible(int glyph) const { return anyPixel(glyph, 0x81); }

    recording::Library library;
    PXTImage image = runTexture("font.pxt");
    std::int32_t cell = image.columnCount() / PXTFont::GLYPH_COLUMN_COUNT;
    PXTTexture* texture = library.createTexture(image);
    PXTFont* font1 = createGameFont(texture, FONT_1_FRAME);
    PXTFont* font2 = createGameFont(texture, FONT_2_FRAME);
};

TEST_F(GameFonts, PrintableGlyphsHaveInkAndNoneFillsItsCell)
{
    ASSERT_EQ(cell, 16);
    for (int g = 33; g <= 126; ++g)
        EXPECT_TRUE(visible(g)) << "glyph " << g;
    for (int g = 0; g < 256; ++g)
    {
        EXPECT_LT(font1->glyph(static_cast<char>(g)).width(), FONT_1_FRAME) << "glyph " << g;
        EXPECT_LT(font2->glyph(static_cast<char>(g)).width(), FONT_2_FRAME) << "glyph " << g;
    }
    for (int g = 0; g < 32; ++g)
        EXPECT_FALSE(anyPixel(g, 0)) << "control " << g;
}

TEST_F(GameFonts, InkIsWhiteSoLabelsShowTheirOwnColour)
{
    for (std::int32_t y = 0; y < image.rowCount(); ++y)
        for (std::int32_t x = 0; x < image.columnCount(); ++x)
            if (alphaOf(texel(image, x, y)) != 0)
            {
                ASSERT_EQ(texel(image, x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
            }
}

TEST_F(GameFonts, LettersAndTheSpaceHaveTheirDesignedWidths)
{
    // The space is five invisible columns: 10 units in font 1, 20 in font 2.
    EXPECT_EQ(font1->glyph(' ').width(), 10.0f);
    EXPECT_EQ(font2->glyph(' ').width(), 20.0f);
    EXPECT_FALSE(visible(' '));
    for (char c : std::string("ABCDEFGHKLMNOPQRSTUVWXYZ"))
    {
        EXPECT_GE(columns(c), 6) << c;
        EXPECT_LE(columns(c), 14) << c;
    }
    for (char c : std::string("acemnorsuvwxz"))
        EXPECT_GE(columns(c), 5) << c;
    for (char c : std::string("Iil.,!:;'|"))
        EXPECT_LE(columns(c), 5) << c;
    for (char c : std::string("023456789"))
    {
        EXPECT_GE(columns(c), 6) << c;
        EXPECT_LE(columns(c), 10) << c;
    }
}

TEST_F(GameFonts, TheWidestFixedTextsFitTheScreen)
{
    EXPECT_LE(width("Congratulations! New highscore, please enter your name.", font1) + 40.0f, 1600.0f);
    // Menu items, highlighted at one and a half times their size.
    for (const char* item : {"GRAPHICS", "SOUND", "INPUT", "EXIT", "LOW RESOLUTION", "MEDIUM RESOLUTION",
                             "HIGH RESOLUTION", "SOUND EFFECTS (ON)", "SOUND EFFECTS (OFF)", "MUSIC (ON)",
                             "MUSIC (OFF)", "LOW SENSITIVITY", "MEDIUM SENSITIVITY", "HIGH SENSITIVITY"})
        EXPECT_LE(1.5f * width(item, font2), 1600.0f) << item;
    EXPECT_LE(width("MEDIUM SENSITIVITY", font2), 1066.0f);
    // The table's title over its 900 units, and a full-length name in its 600-unit column.
    EXPECT_LE(width("Hall of fame", font2), 900.0f);
    EXPECT_LE(width("Maximilian Sharpshot", font1), 600.0f);
    EXPECT_LE(width("-15000p.", font1), 200.0f);
}
} // namespace
