/*
 * Checks the pixels of the texture files against what the game needs of them. A table row gives
 * each file its grid, blending and sprite measures, and drives the tests of size, loading,
 * transparency and cell borders. Separate tests then look into single sheets: brightness of the
 * scenery and particles, the clear middle of the gun, frame colours, and the free areas around the
 * logos. Most work pixel by pixel and stop at the first bad one.
 */
#include "datafiles.h"
#include "graphics/pxtsprite.h"
#include "tests/graphics/recordinglibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace
{
struct Sheet
{
    const char* file;
    int grid; // frames across and down (16 for the font's glyph cells)
    std::int32_t blending;
    // The sprite type cut from it: size and anchor.
    float width, height, anchorX, anchorY;

    // One side is a std::string, so the text is compared and not the two pointers.
    bool isFont() const { return file == std::string("font.pxt"); }
};

constexpr std::int32_t NONE = PXTBlender::NO_BLENDING, ALPHA = PXTBlender::ALPHA_BLENDING,
                       ADDITIVE = PXTBlender::ADDITIVE_BLENDING;

// The game's texture table in reading order, each with the sprite type drawn from it (the font
// texture with the two fonts instead).
const Sheet SHEETS[] = {
    {"font.pxt", 16, ALPHA, 0.0f, 0.0f, 0.0f, 0.0f},
    {"blobs.pxt", 4, ALPHA, 1.0f, 1.0f, 0.5f, 0.5f},
    {"pills.pxt", 8, ALPHA, 1.0f, 1.0f, 0.5f, 0.5f},
    {"bullets.pxt", 2, ALPHA, 1.0f, 1.0f, 0.5f, 0.5f},
    {"gun.pxt", 1, ALPHA, 1.0f, 1.0f, 0.5f, 0.5f},
    {"murkwell.pxt", 1, ADDITIVE, 1200.0f, 600.0f, 0.5f, 1.0f},
    {"tarnholt.pxt", 1, ALPHA, 512.0f, 512.0f, 0.5f, 0.0f},
    {"particles.pxt", 4, ADDITIVE, 2.0f, 2.0f, 0.5f, 0.5f},
    {"stars.pxt", 4, ALPHA, 1.0f, 1.0f, 0.5f, 0.5f},
    {"plate.pxt", 1, ALPHA, 1.0f, 1.0f, 0.5f, 0.5f},
    {"scenery.pxt", 1, NONE, 1.0f, 1.0f, 0.5f, 0.5f},
};

void PrintTo(const Sheet& sheet, std::ostream* out)
{
    *out << sheet.file;
}

std::string sheetName(const testing::TestParamInfo<Sheet>& info)
{
    const std::string file = info.param.file;
    return file.substr(0, file.find('.'));
}

class EveryTexture : public testing::TestWithParam<Sheet>
{
protected:
    // A failed check while the library is torn down ends the test program.
    ~EveryTexture() noexcept override {}
};

// Sprite sheets that are alpha-blended or additive (scenery is opaque; glyphs are cropped to their ink).
class EveryBlendedSprite : public testing::TestWithParam<Sheet>
{
};

bool isPowerOfTwo(std::int32_t n)
{
    // n & (n - 1) clears the lowest set bit, so only a power of two leaves zero: 64 & 63 is 0, but
    // 96 & 95 is 64. Zero would pass that too, hence the first condition.
    return n > 0 && (n & (n - 1)) == 0;
}

// Loaded, made a texture and cut into frames or glyphs as the game does at start-up.
TEST_P(EveryTexture, OpensAsTheGameOpensIt)
{
    const Sheet sheet = GetParam();
    const PXTImage image = runTexture(sheet.file);
    const std::int32_t side = image.columnCount();
    EXPECT_EQ(image.rowCount(), side);
    EXPECT_TRUE(isPowerOfTwo(side)) << side;
    // A remainder would make the frames' edges fall inside pixels.
    EXPECT_EQ(side % sheet.grid, 0);
    // A header of 16 bytes and four bytes a pixel: a side of 256 gives 262,160. The cast comes
    // first so that the whole product is computed in the wide type.
    EXPECT_EQ(std::filesystem::file_size(runPath(sheet.file)), 16u + 4u * static_cast<std::uintmax_t>(side) * side);

    recording::Library library;
    PXTTexture* texture = library.createTexture(image);
    if (sheet.isFont())
    {
        // Both fonts are cut from the one texture. The function returns here, so the zero sizes in
        // the font's table row are not used.
        for (float frame : {FONT_1_FRAME, FONT_2_FRAME})
            EXPECT_NO_THROW(destroyFont(createGameFont(texture, frame))) << frame;
        return;
    }
    // Stays null when creation throws, which makes the delete below harmless.
    PXTSpriteType* spriteType = nullptr;
    EXPECT_NO_THROW(spriteType = createSpriteType(&library, library.blender(sheet.blending), texture, sheet.grid, sheet.grid,
                                                  sheet.width, sheet.height, sheet.anchorX, sheet.anchorY));
    delete spriteType;
}

TEST_P(EveryTexture, TransparentPixelsAreExactlyZero)
{
    const Sheet sheet = GetParam();
    const PXTImage image = runTexture(sheet.file);
    // Meant for the font's 16 by 16 glyph cells. Other sheets get a cell size and glyph number
    // too, but these count only when isFont() holds.
    const std::int32_t cell = image.columnCount() / 16;
    for (std::int32_t y = 0; y < image.rowCount(); ++y)
        for (std::int32_t x = 0; x < image.columnCount(); ++x)
        {
            const std::uint32_t p = texel(image, x, y);
            // Cells are numbered in reading order by character code: with cells of 16 pixels, x =
            // 5 and y = 40 lie in row 2, column 0, which is 32, the space. Number 160 is the
            // no-break space.
            const int glyph = (y / cell) * 16 + x / cell;
            // The font's spaces measure their width with invisible ink.
            const bool space = sheet.isFont() && (glyph == 32 || glyph == 160);
            // Colour left in a fully transparent pixel can bleed into visible edges when a texture
            // is filtered, so alpha 0 calls for zero colour as well.
            if (alphaOf(p) == 0 && !space)
            {
                ASSERT_EQ(p, 0u) << sheet.file << " at " << x << "," << y;
            }
        }
}

TEST_P(EveryBlendedSprite, HasAClearBorderInEveryCell)
{
    const Sheet sheet = GetParam();
    const PXTImage image = runTexture(sheet.file);
    const std::int32_t cell = image.columnCount() / sheet.grid;
    for (std::int32_t y = 0; y < image.rowCount(); ++y)
        for (std::int32_t x = 0; x < image.columnCount(); ++x)
        {
            // The outermost pixel on all four sides of a cell: with cells of 64, columns 0, 63,
            // 64, 127 and so on. Neighbouring frames thus lie two clear pixels apart, and
            // filtering at a frame's edge does not pick up the next one.
            const bool border = x % cell == 0 || y % cell == 0 || x % cell == cell - 1 || y % cell == cell - 1;
            if (border)
            {
                ASSERT_EQ(texel(image, x, y), 0u) << sheet.file << " at " << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(DataFiles, EveryTexture, testing::ValuesIn(SHEETS), sheetName);
// Leaves out the font and the scenery, the two sheets to which the border rule does not apply.
std::vector<Sheet> blendedSprites()
{
    std::vector<Sheet> sheets;
    for (const Sheet& sheet : SHEETS)
        if (sheet.blending != NONE && !sheet.isFont())
            sheets.push_back(sheet);
    return sheets;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, EveryBlendedSprite, testing::ValuesIn(blendedSprites()), sheetName);

double luminance(std::uint32_t p)
{
    // The weights are those of Rec. 709 and add up to 1, so white gives 1.0 and pure red 0.2126.
    // They are applied to the stored values, without undoing gamma.
    return (0.2126 * redOf(p) + 0.7152 * greenOf(p) + 0.0722 * blueOf(p)) / 255.0;
}

TEST(Scenery, IsOpaqueDarkAndLowInContrastWhereItShows)
{
    const PXTImage image = runTexture("scenery.pxt");
    const double half = image.columnCount() / 2.0;
    double sum = 0.0, brightest = 0.0;
    int count = 0;
    for (std::int32_t y = 0; y < image.rowCount(); ++y)
        for (std::int32_t x = 0; x < image.columnCount(); ++x)
        {
            const std::uint32_t p = texel(image, x, y);
            ASSERT_EQ(alphaOf(p), 0xFFu) << x << "," << y;
            // Only the circle that touches the four sides counts towards brightness, while opacity
            // is required everywhere. Half a pixel is added to measure from pixel centres: with a
            // side of 512, pixel (0, 0) lies about 361 from the middle, beyond 256, and is
            // skipped.
            if (std::hypot(x + 0.5 - half, y + 0.5 - half) < half)
            {
                sum += luminance(p);
                brightest = std::max(brightest, luminance(p));
                ++count;
            }
        }
    EXPECT_GT(sum / count, 0.06);
    EXPECT_LT(sum / count, 0.16);
    EXPECT_LE(brightest, 0.32);
}

TEST(Gun, CentreIsClearForTheClipAndTheRingIsSolid)
{
    const PXTImage image = runTexture("gun.pxt");
    const double side = image.columnCount();
    bool solid = false;
    for (std::int32_t y = 0; y < image.rowCount(); ++y)
        for (std::int32_t x = 0; x < image.columnCount(); ++x)
        {
            // The pixel's farthest corner from the centre, and its nearest point.
            const double dx = std::abs(x + 0.5 - side / 2), dy = std::abs(y + 0.5 - side / 2);
            // The farthest corner decides for the inner disc and the nearest point for the
            // outside, so only pixels wholly within either area must be empty and soft edges
            // across a boundary pass. With a side of 256 the disc has radius 64 and the outside
            // begins at 125.44.
            const double far = std::hypot(dx + 0.5, dy + 0.5);
            const double near = std::hypot(std::max(0.0, dx - 0.5), std::max(0.0, dy - 0.5));
            if (far <= 0.25 * side || near >= 0.49 * side)
            {
                ASSERT_EQ(texel(image, x, y), 0u) << x << "," << y;
            }
            // A single fully opaque pixel anywhere is enough.
            solid = solid || alphaOf(texel(image, x, y)) == 0xFF;
        }
    EXPECT_TRUE(solid);
}

// The nearest of the game's colours to the mean colour of a cell's coloured pixels.
int nearestHue(const PXTImage& image, int grid, int column, int row, const std::vector<std::uint32_t>& hues)
{
    // Sums the coloured pixels of one cell, then picks the hue with the smallest squared distance.
    // The result is an index into hues.
    const std::int32_t cell = image.columnCount() / grid;
    double r = 0, g = 0, b = 0;
    for (std::int32_t y = row * cell; y < (row + 1) * cell; ++y)
        for (std::int32_t x = column * cell; x < (column + 1) * cell; ++x)
        {
            // Only the coloured body: not highlights, white or dark symbols, or soft edges.
            const std::uint32_t p = texel(image, x, y);
            // The test below asks for a saturation above 0.4 in whole numbers. 0xFE015A has high
            // 254 and low 1, and 2530 > 1016 passes; a greyish 200, 190, 180 gives 200 > 800 and
            // is left out.
            const unsigned high = std::max({redOf(p), greenOf(p), blueOf(p)});
            const unsigned low = std::min({redOf(p), greenOf(p), blueOf(p)});
            if (alphaOf(p) > 0x80 && high > 0x60 && (high - low) * 10 > high * 4)
                r += redOf(p), g += greenOf(p), b += blueOf(p);
        }
    // Compared by chromaticity, since shading and symbols darken a cell.
    const double top = std::max({r, g, b});
    // Stays -1 for a cell without coloured pixels: top is then 0, the quotients are NaN, and no
    // comparison with NaN holds. As -1 is no valid index, such a cell fails the callers' checks.
    int best = -1;
    double bestDistance = 1e30;
    for (std::size_t i = 0; i < hues.size(); ++i)
    {
        // Dividing by the largest channel removes brightness: 127, 0, 45 becomes 1, 0, 0.354,
        // almost the same as 0xFE015A at full strength.
        const double hueTop = std::max({redOf(hues[i]), greenOf(hues[i]), blueOf(hues[i])});
        const double d = std::pow(r / top - redOf(hues[i]) / hueTop, 2) + std::pow(g / top - greenOf(hues[i]) / hueTop, 2) +
                         std::pow(b / top - blueOf(hues[i]) / hueTop, 2);
        if (d < bestDistance)
            bestDistance = d, best = static_cast<int>(i);
    }
    return best;
}

// The order is tied to the index constants below, and its first four entries also to the rows of
// the blob sheet.
const std::vector<std::uint32_t> GAME_HUES = {0xFE015A, 0x90FF00, 0x008AFF, 0xD200FF, 0xFFFF80};
constexpr int RED = 0, GREEN = 1, BLUE = 2, PURPLE = 3, YELLOW = 4;

TEST(SpriteColours, FollowTheGameColoursOfTheirFrames)
{
    const PXTImage blobs = runTexture("blobs.pxt");
    // Each row of blobs has one colour, and the row number itself is the expected index: red,
    // green, blue, purple.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(nearestHue(blobs, 4, column, row, GAME_HUES), row) << "blob " << column << "," << row;

    const PXTImage bullets = runTexture("bullets.pxt");
    const int bulletHues[2][2] = {{RED, GREEN}, {BLUE, PURPLE}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(nearestHue(bullets, 2, column, row, GAME_HUES), bulletHues[row][column]);

    const PXTImage pills = runTexture("pills.pxt");
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            // Rows 0 to 2 are green, 3 and 4 yellow, 5 to 7 red.
            const int expected = row <= 2 ? GREEN : (row <= 4 ? YELLOW : RED);
            EXPECT_EQ(nearestHue(pills, 8, column, row, GAME_HUES), expected) << "pill " << column << "," << row;
        }
}

// The rows in which a texture shows anything brighter than a threshold.
std::pair<int, int> rowsAbove(const PXTImage& image, const std::function<bool(std::uint32_t)>& shows)
{
    // The start values lie outside the picture, so one in which nothing shows returns its row
    // count and -1, with first greater than last.
    int first = image.rowCount(), last = -1;
    for (std::int32_t y = 0; y < image.rowCount(); ++y)
        for (std::int32_t x = 0; x < image.columnCount(); ++x)
            if (shows(texel(image, x, y)))
                first = std::min(first, y), last = std::max(last, y);
    return {first, last};
}

TEST(Logos, StandClearOfTheEdgesAndTheScrollBands)
{
    const PXTImage title = runTexture("murkwell.pxt");
    const auto [top, bottom] = rowsAbove(title, [](std::uint32_t p) { return alphaOf(p) > 0xC0; });
    // With 512 rows, the strongly opaque part must lie within rows 128 to 384.
    EXPECT_GE(top, title.rowCount() / 4);
    EXPECT_LE(bottom, title.rowCount() * 3 / 4);

    // The scroll texts pass 69 to 94 % down the maker's logo.
    const PXTImage maker = runTexture("tarnholt.pxt");
    // Rounded down to whole rows: 353 to 481 of 512. Faint pixels up to a quarter of full alpha
    // are allowed there.
    for (std::int32_t y = maker.rowCount() * 69 / 100; y <= maker.rowCount() * 94 / 100; ++y)
        for (std::int32_t x = 0; x < maker.columnCount(); ++x)
            ASSERT_LE(alphaOf(texel(maker, x, y)), 0x40u) << x << "," << y;
}

TEST(Particles, GlowWithoutBurningOut)
{
    const PXTImage particles = runTexture("particles.pxt");
    unsigned peak = 0;
    for (std::int32_t y = 0; y < particles.rowCount(); ++y)
        for (std::int32_t x = 0; x < particles.columnCount(); ++x)
        {
            const std::uint32_t p = texel(particles, x, y);
            // Additive blending adds colour times alpha to the screen, so that product is measured
            // and not the colour alone: 204 at alpha 128 adds 102.
            peak = std::max({peak, redOf(p) * alphaOf(p) / 255, greenOf(p) * alphaOf(p) / 255, blueOf(p) * alphaOf(p) / 255});
        }
    EXPECT_GE(peak, 0x40u);
    // At this limit of 102, two particles on top of each other add 204, and a third takes the sum
    // past 255.
    EXPECT_LE(peak, 0x66u);
}
} // namespace
