/*
 * Checks glyphs, fonts and labels against a library that keeps its resources in memory and writes
 * calls to a log. The tests paint ink into a 256 x 256 sheet, build a texture and a font from it,
 * and compare glyph widths and texture addresses with numbers worked out from the painted columns.
 * The label tests go on to read vertices, indices and log lines of the stream and model made last.
 * The library owns those resources; a test destroys its labels itself, before the fixture destroys
 * their font.
 */
#include "graphics/pxttext.h"

#include "tests/graphics/failure.h"
#include "tests/graphics/recordinglibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
constexpr std::int32_t IMAGE_SIZE = 256; // 16 x 16 cells of 16 x 16 pixels
constexpr float CELL = 16.0f;

// Each pixel starts as the word 0, which a proportional font counts as no ink.
PXTImage blankSheet(std::int32_t columns = IMAGE_SIZE, std::int32_t rows = IMAGE_SIZE)
{
    PXTImage image;
    image.resize(columns, rows);
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t column = 0; column < columns; ++column)
            image.pixel(column, row) = PXTColor(0x00000000u);
    return image;
}

// Paints one pixel row (the cell's row 5) of the glyph from cell column first to last.
void ink(PXTImage& image, std::int32_t glyph, std::int32_t first, std::int32_t last, std::uint32_t color = 0xFFFFFFFFu)
{
    // The glyph number gives the cell: 65 has quotient 4 and remainder 1, so its cell starts at
    // pixel column 16, row 64.
    const std::int32_t cellColumn = (glyph % 16) * 16;
    const std::int32_t cellRow = (glyph / 16) * 16;
    for (std::int32_t column = first; column <= last; ++column)
        image.pixel(cellColumn + column, cellRow + 5) = PXTColor(color);
}

// Gives the address of a pixel's middle, not its edge: pixel 16 lies at 16.5 / 256. The recording
// texture uses the same formula, so exact comparison works for sheets of IMAGE_SIZE.
float centre(std::int32_t pixel)
{
    return (static_cast<float>(pixel) + 0.5f) / static_cast<float>(IMAGE_SIZE);
}

std::pair<float, float> pairOf(const PXTVector& v)
{
    return {v.x(), v.y()};
}

// (uMin, vMin) and (uMax, vMax) of a glyph, through its corners.
std::vector<std::pair<float, float>> addressSpan(const PXTGlyph& glyph)
{
    return {pairOf(glyph.cornerAddress(1)), pairOf(glyph.cornerAddress(4))};
}

// Holds the library, one texture and one font. mLibrary's destructor may throw, so an implicit
// destructor here would have a looser exception specification than the one in testing::Test and
// would not compile; the noexcept has to be written out.
class FontTest : public testing::Test
{
protected:
    // A failed check while the library is torn down ends the test program.
    ~FontTest() noexcept override {}

    // Call this once per test: a second call overwrites mFont, and TearDown destroys only the font
    // stored last. The library deletes the texture.
    PXTFont* font(const PXTImage& image, std::int32_t widthMode, float glyphSpaceX = 4.0f, float frameWidth = 32.0f,
                  float frameHeight = 32.0f)
    {
        mTexture = mLibrary.createTexture(image);
        mFont = createFont(mTexture, widthMode, glyphSpaceX, 0.0f, frameWidth, frameHeight);
        return mFont;
    }

    // Runs before the members are destroyed, so the font takes its user record off the texture
    // while the library still holds it.
    void TearDown() override { destroyFont(mFont); }

    recording::Library mLibrary;
    PXTTexture* mTexture = nullptr;
    PXTFont* mFont = nullptr;
};
} // namespace

TEST(PXTGlyph, CornersAreNumberedTopLeftBottomLeftTopRightBottomRight)
{
    const PXTGlyph glyph(16.0f, 32.0f, 0.1f, 0.2f, 0.3f, 0.4f);
    const PXTVector origin(100.0f, 50.0f);
    std::vector<std::pair<float, float>> positions;
    std::vector<std::pair<float, float>> addresses;
    for (std::int32_t corner = 1; corner <= 4; ++corner)
    {
        positions.push_back(pairOf(glyph.cornerPosition(origin, corner)));
        addresses.push_back(pairOf(glyph.cornerAddress(corner)));
    }
    // The origin is the bottom left corner: the top lies at 50 + 32 = 82 and the right side at 100
    // + 16 = 116. v runs against y, so the top corners have the smaller v, 0.3.
    EXPECT_THAT(positions, ElementsAre(std::pair{100.0f, 82.0f}, std::pair{100.0f, 50.0f}, std::pair{116.0f, 82.0f},
                                       std::pair{116.0f, 50.0f}));
    EXPECT_THAT(addresses,
                ElementsAre(std::pair{0.1f, 0.3f}, std::pair{0.1f, 0.4f}, std::pair{0.2f, 0.3f}, std::pair{0.2f, 0.4f}));

    for (const std::int32_t corner : {0, 5})
    {
        EXPECT_EQ(failureOf([&] { glyph.cornerAddress(corner); }).text, "unknown corner.");
        const Failure failure = failureOf([&] { glyph.cornerPosition(origin, corner); });
        EXPECT_EQ(failure.text, "unknown corner.");
        EXPECT_EQ(failure.fileName, "pxttext.cpp");
    }
}

// In this mode the ink plays no part: 'A' with eight inked columns and the blank space both get
// the full frame width.
TEST_F(FontTest, FixedWidthGlyphsSpanTheirWholeCell)
{
    PXTImage image = blankSheet();
    ink(image, 'A', 2, 9);
    font(image, PXTFont::FIXED_WIDTH);

    // Glyph 65 lies in cell column 1, cell row 4: pixel columns 16-31, rows 64-79.
    const PXTGlyph& a = mFont->glyph('A');
    EXPECT_EQ(a.width(), 32.0f);
    EXPECT_EQ(a.height(), 32.0f);
    EXPECT_THAT(addressSpan(a), ElementsAre(std::pair{centre(16), centre(64)}, std::pair{centre(31), centre(79)}));
    EXPECT_EQ(mFont->glyph(' ').width(), 32.0f);
    EXPECT_EQ(mFont->frameHeight(), 32.0f);
    EXPECT_EQ(mFont->glyphSpaceX(), 4.0f);
    EXPECT_EQ(mFont->texture(), mTexture);
}

// The width is the number of columns from the first to the last inked one, divided by 16, times
// the frame width of 32. The height and the rows ignore the ink and cover the whole cell.
TEST_F(FontTest, ProportionalGlyphsSpanTheirInk)
{
    PXTImage image = blankSheet();
    ink(image, 'A', 2, 9);                     // pixel columns 18-25
    ink(image, 'B', 15, 15);                   // only the cell's last column
    ink(image, 'C', 0, 0, 0x00000001u);        // transparent, with colour bits
    ink(image, 'C', 3, 3, 0x01000000u);        // black with a little alpha
    ink(image, static_cast<unsigned char>(200), 4, 7);
    font(image, PXTFont::PROPORTIONAL_WIDTH);

    struct Case
    {
        // Where char is signed, 200 is stored here as -56, so the font has to turn it back into an
        // unsigned byte to find the glyph.
        char character;
        float width;
        std::int32_t firstColumn, lastColumn, firstRow;
    };
    const std::vector<Case> cases{
        {'A', 16.0f, 18, 25, 64},                        // (25 - 18 + 1) / 16 * 32
        {'B', 2.0f, 47, 47, 64},                         // ink in the last column counts
        {'C', 8.0f, 48, 51, 64},                         // any word but 0x00000000 is ink
        {' ', 2.0f, 15, 15, 32},                         // no ink: one column, the cell's last
        {static_cast<char>(200), 8.0f, 132, 135, 192},  // bytes above 127 select glyphs 128-255
    };
    for (const Case& c : cases)
    {
        const PXTGlyph& glyph = mFont->glyph(c.character);
        EXPECT_EQ(glyph.width(), c.width) << c.character;
        EXPECT_EQ(glyph.height(), 32.0f) << c.character;
        EXPECT_THAT(addressSpan(glyph), ElementsAre(std::pair{centre(c.firstColumn), centre(c.firstRow)},
                                                    std::pair{centre(c.lastColumn), centre(c.firstRow + 15)}))
            << c.character;
    }
}

TEST_F(FontTest, RecordsItselfOnItsTexture)
{
    font(blankSheet(), PXTFont::FIXED_WIDTH);
    EXPECT_EQ(mTexture->userCount(mFont), 1u);
    destroyFont(mFont);
    EXPECT_EQ(mTexture->userCount(mFont), 0u);
    // TearDown passes mFont to destroyFont again, so it must not still point to the destroyed
    // font.
    mFont = nullptr;
}

// Each case breaks one rule and keeps the others, so the failure text, which is the failed
// condition itself, shows which check fired. Spaces of 0 pass but frame sizes of 0 do not; width
// modes 1 and 2 pass, their neighbours 0 and 3 do not.
TEST(PXTFont, RefusesBadArguments)
{
    recording::Library library;
    PXTTexture* sheet = library.createTexture(blankSheet());
    // 250 % 16 leaves 10, and in the next sheet 100 % 16 leaves 4, so neither splits into 16 equal
    // cells.
    PXTTexture* narrow = library.createTexture(blankSheet(250, 256));
    PXTTexture* low = library.createTexture(blankSheet(256, 100));
    struct Case
    {
        PXTTexture* texture;
        std::int32_t widthMode;
        float spaceX, spaceY, frameWidth, frameHeight;
        const char* failure;
    };
    const char* WIDTH_MODE = "(MIN_WIDTH_MODE < mWidthMode) && (mWidthMode < MAX_WIDTH_MODE)";
    const std::vector<Case> cases{
        {nullptr, 1, 0.0f, 0.0f, 1.0f, 1.0f, "mFontTexture"},
        {sheet, 0, 0.0f, 0.0f, 1.0f, 1.0f, WIDTH_MODE},
        {sheet, 3, 0.0f, 0.0f, 1.0f, 1.0f, WIDTH_MODE},
        {sheet, 1, -1.0f, 0.0f, 1.0f, 1.0f, "0.0f <= mGlyphSpaceX"},
        {sheet, 1, 0.0f, -1.0f, 1.0f, 1.0f, "0.0f <= mGlyphSpaceY"},
        {sheet, 1, 0.0f, 0.0f, 0.0f, 1.0f, "0.0f < mFrameWidth"},
        {sheet, 1, 0.0f, 0.0f, 1.0f, 0.0f, "0.0f < mFrameHeight"},
        {narrow, 2, 0.0f, 0.0f, 1.0f, 1.0f, "0 == (mFontTexture->image().columnCount() % GLYPH_COLUMN_COUNT)"},
        {low, 2, 0.0f, 0.0f, 1.0f, 1.0f, "0 == (mFontTexture->image().rowCount() % GLYPH_ROW_COUNT)"},
    };
    for (const Case& c : cases)
    {
        const Failure failure =
            failureOf([&] { createFont(c.texture, c.widthMode, c.spaceX, c.spaceY, c.frameWidth, c.frameHeight); });
        EXPECT_EQ(failure.text, c.failure);
        EXPECT_EQ(failure.fileName, "pxttext.cpp");
    }
}

namespace
{
// Adds a proportional font with three glyphs of known width. Each test destroys its label itself,
// since TearDown destroys the font on which the label is recorded.
class LabelTest : public FontTest
{
protected:
    void SetUp() override
    {
        // A frame of 32 units for 16 columns makes an inked column worth 2 units, so 8, 10 and 16
        // columns give the widths below.
        PXTImage image = blankSheet();
        ink(image, 'A', 0, 7);  // 16 units wide
        ink(image, 'B', 0, 9);  // 20 units wide
        ink(image, 'C', 0, 15); // 32 units wide
        font(image, PXTFont::PROPORTIONAL_WIDTH, 4.0f);
    }

    PXTLabel* label(const std::string& text, float anchorX = 0.5f, float anchorY = 0.5f)
    {
        return createLabel(&mLibrary, mFont, blender(), text, anchorX, anchorY, PXTColor(0xFF00C000u));
    }

    PXTBlender* blender() { return mLibrary.blender(PXTBlender::ALPHA_BLENDING); }

    std::vector<std::pair<float, float>> positions() const
    {
        std::vector<PXTVector> out;
        mLibrary.lastStream()->positions(PXTRange(0, mLibrary.lastStream()->vertexCount()), out);
        std::vector<std::pair<float, float>> result;
        for (const PXTVector& v : out)
            result.push_back(pairOf(v));
        return result;
    }
};
} // namespace

TEST_F(LabelTest, LaysTheLineOutAroundItsAnchors)
{
    // Drops the line about the sheet's texture from SetUp. That texture took number 1, which is
    // why the names below start at stream2.
    mLibrary.log.clear();
    PXTLabel* ab = label("AB");
    // Stream and model first, then the vertices and indices inside one change bracket.
    EXPECT_THAT(mLibrary.log, ElementsAre("createStream stream2 2 8 12", "createModel model3 stream2",
                                          "beginChange stream2", "setColors stream2", "setPositions stream2",
                                          "setAddresses stream2", "setIndices stream2", "endChange stream2"));
    EXPECT_EQ(ab->width(), 40.0f); // 16 + 4 + 20
    EXPECT_EQ(ab->height(), 32.0f);
    EXPECT_EQ(ab->text(), "AB");

    const recording::Stream* stream = mLibrary.lastStream();
    EXPECT_EQ(stream->vertexFormat(), PXTStream::TEXTURED_VERTEX_FORMAT);
    EXPECT_EQ(stream->vertexCount(), 8);
    EXPECT_EQ(stream->indexCount(), 12);
    // Width 40 and height 32 with both anchors at 0.5 give x from -20 to 20 and y from -16 to 16.
    // 'A' ends at -4, the glyph space of 4 follows, and 'B' starts at 0.
    EXPECT_THAT(positions(), ElementsAre(std::pair{-20.0f, 16.0f}, std::pair{-20.0f, -16.0f}, std::pair{-4.0f, 16.0f},
                                         std::pair{-4.0f, -16.0f}, std::pair{0.0f, 16.0f}, std::pair{0.0f, -16.0f},
                                         std::pair{20.0f, 16.0f}, std::pair{20.0f, -16.0f}));
    // A glyph takes four vertices, in corner order, and six indices for two triangles that share
    // the edge 1-2. The second glyph repeats the pattern moved up by 4.
    EXPECT_THAT(stream->indexData, ElementsAre(0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7));
    for (const PXTColor& color : stream->colorData)
        EXPECT_EQ(color.word(), 0xFF00C000u);

    std::vector<std::pair<float, float>> expectedAddresses;
    for (const char character : {'A', 'B'})
        for (std::int32_t corner = 1; corner <= 4; ++corner)
            expectedAddresses.push_back(pairOf(mFont->glyph(character).cornerAddress(corner)));
    std::vector<std::pair<float, float>> addresses;
    for (const PXTVector& v : stream->addressData)
        addresses.push_back(pairOf(v));
    EXPECT_EQ(addresses, expectedAddresses);

    const recording::Model* model = mLibrary.lastModel();
    EXPECT_EQ(model->stream(), stream);
    EXPECT_EQ(model->range().first(), 0);
    EXPECT_EQ(model->range().count(), 12);
    EXPECT_EQ(model->primitiveType()->method(), PXTPrimitiveType::TRIANGLE_LIST);
    EXPECT_EQ(model->shadeMode()->method(), PXTShadeMode::FLAT_SHADING);
    EXPECT_EQ(model->blender(), blender());
    EXPECT_EQ(model->texture(), mTexture);
    EXPECT_FALSE(stream->isChanging());

    mLibrary.log.clear();
    ab->draw();
    EXPECT_THAT(mLibrary.log, ElementsAre("drawModel " + model->name, "render " + stream->name + " 0 12"));
    destroyLabel(ab);
}

// The left end lies at -anchorX * width and the bottom at -anchorY * height: anchors 0.5 and 1
// with a size of 40 by 32 give -20 and -32.
TEST_F(LabelTest, AnchorsMoveTheWholeLine)
{
    struct Case
    {
        float anchorX, anchorY, left, bottom;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{1.0f, 1.0f, -40.0f, -32.0f}, Case{0.5f, 1.0f, -20.0f, -32.0f}})
    {
        PXTLabel* ab = label("AB", c.anchorX, c.anchorY);
        const auto p = positions();
        // Vertex 1 is the bottom left corner of 'A' and vertex 6 the top right corner of 'B', so
        // together they span the line.
        EXPECT_EQ(p.at(1), std::pair(c.left, c.bottom)) << c.anchorX << " " << c.anchorY;
        EXPECT_EQ(p.at(6), std::pair(c.left + 40.0f, c.bottom + 32.0f)) << c.anchorX << " " << c.anchorY;
        destroyLabel(ab);
    }
}

TEST_F(LabelTest, SetColorRewritesOnlyTheColours)
{
    PXTLabel* ab = label("AB");
    const recording::Stream* stream = mLibrary.lastStream();
    const recording::Model* model = mLibrary.lastModel();
    mLibrary.log.clear();

    ab->setColor(PXTColor(0x80FF0000u));
    EXPECT_THAT(mLibrary.log,
                ElementsAre("beginChange " + stream->name, "setColors " + stream->name, "endChange " + stream->name));
    // A rebuild would have replaced these pointers; the new colour has to go into the existing
    // stream.
    EXPECT_EQ(mLibrary.lastStream(), stream);
    EXPECT_EQ(mLibrary.lastModel(), model);
    for (const PXTColor& color : stream->colorData)
        EXPECT_EQ(color.word(), 0x80FF0000u);
    destroyLabel(ab);
}

TEST_F(LabelTest, SetTextRebuildsStreamAndModel)
{
    PXTLabel* label = this->label("AB");
    // The names are copied now because setText deletes both objects.
    const std::string oldModel = mLibrary.lastModel()->name;
    const std::string oldStream = mLibrary.lastStream()->name;
    mLibrary.log.clear();

    label->setText("CAB");
    ASSERT_GE(mLibrary.log.size(), 2u);
    // The model goes before its stream, since it holds a user record on the stream until its
    // destructor runs.
    EXPECT_EQ(mLibrary.log[0], "destroy " + oldModel);
    EXPECT_EQ(mLibrary.log[1], "destroy " + oldStream);
    EXPECT_EQ(label->text(), "CAB");
    // The glyph space stands only between glyphs, twice for three: 76 units, so the left end below
    // lies at -38.
    EXPECT_EQ(label->width(), 32.0f + 4.0f + 16.0f + 4.0f + 20.0f);
    EXPECT_EQ(mLibrary.lastStream()->vertexCount(), 12);
    EXPECT_EQ(mLibrary.lastStream()->indexCount(), 18);
    EXPECT_EQ(mLibrary.lastModel()->range().count(), 18);
    EXPECT_EQ(positions().at(0), std::pair(-38.0f, 16.0f));
    EXPECT_EQ(mLibrary.streams().size(), 1u);
    EXPECT_EQ(mLibrary.models().size(), 1u);
    destroyLabel(label);
}

TEST_F(LabelTest, EmptyTextMakesAnEmptyStreamThatDrawsNothing)
{
    // The recording stream refuses setIndices when it has no indices, so a label without glyphs
    // must be built without that call.
    PXTLabel* empty = label("");
    EXPECT_EQ(empty->width(), 0.0f);
    EXPECT_EQ(empty->height(), 32.0f);
    EXPECT_EQ(mLibrary.lastStream()->vertexCount(), 0);
    EXPECT_EQ(mLibrary.lastStream()->indexCount(), 0);
    EXPECT_EQ(mLibrary.lastModel()->range().count(), 0);

    empty->draw();
    EXPECT_EQ(mLibrary.log.back(), "render " + mLibrary.lastStream()->name + " 0 0");
    empty->setColor(PXTColor(0xFFFFFFFFu));

    empty->setText("A");
    EXPECT_EQ(empty->width(), 16.0f);
    EXPECT_EQ(mLibrary.lastStream()->indexCount(), 6);
    empty->setText("");
    EXPECT_EQ(empty->width(), 0.0f);
    EXPECT_EQ(mLibrary.lastStream()->vertexCount(), 0);
    EXPECT_EQ(mLibrary.streams().size(), 1u);
    destroyLabel(empty);
}

TEST_F(LabelTest, RecordsItsUsesAndGivesEverythingBack)
{
    PXTLabel* ab = label("AB");
    // The label is a user of library, font and blender in its own right; its model keeps a
    // separate record on the blender.
    EXPECT_EQ(mLibrary.userCount(ab), 1u);
    EXPECT_EQ(mFont->userCount(ab), 1u);
    EXPECT_EQ(blender()->userCount(ab), 1u);

    const std::string model = mLibrary.lastModel()->name;
    const std::string stream = mLibrary.lastStream()->name;
    mLibrary.log.clear();
    destroyLabel(ab);
    EXPECT_THAT(mLibrary.log, ElementsAre("destroy " + model, "destroy " + stream));
    EXPECT_EQ(mLibrary.userCount(ab), 0u);
    EXPECT_EQ(mFont->userCount(ab), 0u);
    EXPECT_EQ(blender()->userCount(ab), 0u);
    EXPECT_TRUE(mLibrary.streams().empty());
    EXPECT_TRUE(mLibrary.models().empty());
}
