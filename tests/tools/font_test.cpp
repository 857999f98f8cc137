#include "datafiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr double GLYPH_SPACE = 4.0;
constexpr double FONT_1 = 32.0;
constexpr double FONT_2 = 64.0;

// Glyph measurement as the game's font builder does it: any word other than
// 0x00000000 is ink; an empty cell measures its last column.
class FontSheet : public testing::Test
{
protected:
    tools::Image image = runTexture("font.pxt");
    std::int32_t cell = image.columns / 16;

    struct Extent
    {
        int min, max;
        bool ink;
    };

    Extent extent(int glyph) const
    {
        const int fc = (glyph % 16) * cell, fr = (glyph / 16) * cell;
        Extent e{fc + cell - 1, fc, false};
        for (int y = fr; y < fr + cell; ++y)
            for (int x = fc; x < fc + cell; ++x)
                if (image.at(x, y) != 0u)
                    e.min = std::min(e.min, x), e.max = std::max(e.max, x), e.ink = true;
        if (e.max < e.min)
            e.max = e.min;
        return e;
    }

    int columns(int glyph) const
    {
        const Extent e = extent(glyph);
        return e.max - e.min + 1;
    }

    double width(const std::string& text, double frame) const
    {
        double w = 0.0;
        for (unsigned char c : text)
            w += columns(c) * frame / cell;
        return text.empty() ? 0.0 : w + GLYPH_SPACE * (static_cast<double>(text.size()) - 1);
    }

    bool visible(int glyph) const
    {
        const int fc = (glyph % 16) * cell, fr = (glyph / 16) * cell;
        for (int y = fr; y < fr + cell; ++y)
            for (int x = fc; x < fc + cell; ++x)
                if (alphaOf(image.at(x, y)) > 0x80)
                    return true;
        return false;
    }
};

TEST_F(FontSheet, PrintableGlyphsHaveInkAndNoneFillsItsCell)
{
    ASSERT_EQ(cell, 16);
    for (int g = 33; g <= 126; ++g)
        EXPECT_TRUE(visible(g)) << "glyph " << g;
    for (int g = 0; g < 256; ++g)
        EXPECT_LT(columns(g), cell) << "glyph " << g;
    for (int g = 0; g < 32; ++g)
        EXPECT_FALSE(extent(g).ink) << "control " << g;
}

TEST_F(FontSheet, InkIsWhiteSoLabelsShowTheirOwnColour)
{
    for (std::uint32_t p : image.pixels)
        if (alphaOf(p) != 0)
        {
            ASSERT_EQ(p & 0xFFFFFFu, 0xFFFFFFu);
        }
}

TEST_F(FontSheet, LettersAndTheSpaceHaveTheirDesignedWidths)
{
    // The space is five invisible columns: 10 units in font 1, 20 in font 2.
    EXPECT_EQ(width(" ", FONT_1), 10.0);
    EXPECT_EQ(width(" ", FONT_2), 20.0);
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

TEST_F(FontSheet, TheWidestFixedTextsFitTheScreen)
{
    EXPECT_LE(width("Congratulations! New highscore, please enter your name.", FONT_1) + 40.0, 1600.0);
    // Menu items, highlighted at one and a half times their size.
    for (const char* item : {"GRAPHICS", "SOUND", "INPUT", "EXIT", "LOW RESOLUTION", "MEDIUM RESOLUTION",
                             "HIGH RESOLUTION", "SOUND EFFECTS (ON)", "SOUND EFFECTS (OFF)", "MUSIC (ON)",
                             "MUSIC (OFF)", "LOW SENSITIVITY", "MEDIUM SENSITIVITY", "HIGH SENSITIVITY"})
        EXPECT_LE(1.5 * width(item, FONT_2), 1600.0) << item;
    EXPECT_LE(width("MEDIUM SENSITIVITY", FONT_2), 1066.0);
    // The table's title over its 900 units, and a full-length name in its 600-unit column.
    EXPECT_LE(width("Hall of fame", FONT_2), 900.0);
    EXPECT_LE(width("Maximilian Sharpshot", FONT_1), 600.0);
    EXPECT_LE(width("-15000p.", FONT_1), 200.0);
}
} // namespace
