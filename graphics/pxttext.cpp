/*
 * Turns text into textured rectangles that one model draws in a single call. A font measures its
 * 256 glyph cells once, when it is made, and keeps the drawn size and texture addresses of each. A
 * label looks its characters up in that table, lays them out from left to right and writes four
 * vertices and six indices per character into a stream. Font and label register as users of the
 * objects they borrow and sign off in their destructors, so a label must go before its font, and a
 * font before its texture.
 */
#include "graphics/pxttext.h"

#include "foundation/dbgexception.h"

#include <algorithm>
#include <new>
#include <set>

PXTGlyph::PXTGlyph(float width, float height, float uMin, float uMax, float vMin, float vMax)
    : mWidth(width), mHeight(height), mUMin(uMin), mUMax(uMax), mVMin(vMin), mVMax(vMax)
{
}

PXTGlyph::~PXTGlyph()
{
    // Negative sizes mark a dead glyph; buildGlyphs admits none below zero.
    mWidth = -1.0f;
    mHeight = -1.0f;
}

PXTVector PXTGlyph::cornerAddress(std::int32_t corner) const
{
    // vMin comes from the first pixel row of the cell, which is its top one, so the top corners
    // take it, although y grows upward in cornerPosition.
    switch (corner)
    {
    case TOP_LEFT:
        return PXTVector(mUMin, mVMin);
    case BOTTOM_LEFT:
        return PXTVector(mUMin, mVMax);
    case TOP_RIGHT:
        return PXTVector(mUMax, mVMin);
    case BOTTOM_RIGHT:
        return PXTVector(mUMax, mVMax);
    default:
        DBG_ERROR("unknown corner.");
    }
}

PXTVector PXTGlyph::cornerPosition(const PXTVector& origin, std::int32_t corner) const
{
    // A corner must mean the same place here as in cornerAddress, because build pairs the two
    // results vertex by vertex. Origin (10, 5) and size 8 x 16 put the top right corner at (18,
    // 21).
    switch (corner)
    {
    case TOP_LEFT:
        return origin + PXTVector(0.0f, mHeight);
    case BOTTOM_LEFT:
        return origin + PXTVector(0.0f, 0.0f);
    case TOP_RIGHT:
        return origin + PXTVector(mWidth, mHeight);
    case BOTTOM_RIGHT:
        return origin + PXTVector(mWidth, 0.0f);
    default:
        DBG_ERROR("unknown corner.");
    }
}

PXTFont::PXTFont(PXTTexture* fontTexture, std::int32_t widthMode, float glyphSpaceX, float glyphSpaceY,
                 float frameWidth, float frameHeight)
    : mFontTexture(fontTexture), mWidthMode(widthMode), mGlyphSpaceX(glyphSpaceX), mGlyphSpaceY(glyphSpaceY),
      mFrameWidth(frameWidth), mFrameHeight(frameHeight)
{
    DBG_ASSERT(mFontTexture);
    // Both bounds are exclusive: with limits 0 and 3, only the modes 1 and 2 pass.
    DBG_ASSERT((MIN_WIDTH_MODE < mWidthMode) && (mWidthMode < MAX_WIDTH_MODE));
    DBG_ASSERT(0.0f <= mGlyphSpaceX);
    DBG_ASSERT(0.0f <= mGlyphSpaceY);
    DBG_ASSERT(0.0f < mFrameWidth);
    DBG_ASSERT(0.0f < mFrameHeight);

    mFontTexture->addUser(this);
    buildGlyphs();
    DBG_ASSERT(invariant());
}

PXTFont::~PXTFont() noexcept(false)
{
    // This check must come before the mode is cleared: 0 is no valid mode, so the invariant is
    // false from then on.
    DBG_ASSERT(invariant());
    mFontTexture->removeUser(this);
    mWidthMode = 0;
    mGlyphs.clear();
}

bool PXTFont::invariant() const
{
    return mFontTexture && (MIN_WIDTH_MODE < mWidthMode) && (mWidthMode < MAX_WIDTH_MODE) && (0.0f <= mGlyphSpaceX) &&
           (0.0f <= mGlyphSpaceY) && (0.0f < mFrameWidth) && (0.0f < mFrameHeight);
}

void PXTFont::buildGlyphs()
{
    DBG_ASSERT(0 == mGlyphs.size());

    const PXTImage& image = mFontTexture->image();
    // The grid needs whole cells: 128 columns give cells 8 pixels wide, while 130 would leave 2
    // columns outside the grid.
    DBG_ASSERT(0 == (mFontTexture->image().columnCount() % GLYPH_COLUMN_COUNT));
    DBG_ASSERT(0 == (mFontTexture->image().rowCount() % GLYPH_ROW_COUNT));
    const std::int32_t cellWidth = image.columnCount() / GLYPH_COLUMN_COUNT;
    const std::int32_t cellHeight = image.rowCount() / GLYPH_ROW_COUNT;
    // Ink is any pixel whose whole word differs from 0, so a pixel with alpha 0 but some colour
    // still widens its glyph.
    const PXTColor noInk(0x00000000u);

    mGlyphs.reserve(GLYPH_COUNT);
    for (std::int32_t glyph = 0; glyph < static_cast<std::int32_t>(GLYPH_COUNT); ++glyph)
    {
        // Glyphs fill the grid row by row. With cells of 8 x 8 pixels, glyph 65 lies in cell
        // column 1 and cell row 4, that is pixel columns 8 to 15 and rows 32 to 39.
        const std::int32_t MIN_FRAME_COLUMN = (glyph % GLYPH_COLUMN_COUNT) * cellWidth;
        const std::int32_t MAX_FRAME_COLUMN = MIN_FRAME_COLUMN + cellWidth - 1;
        const std::int32_t firstRow = (glyph / GLYPH_COLUMN_COUNT) * cellHeight;
        const std::int32_t lastRow = firstRow + cellHeight - 1;

        std::int32_t glyphMinColumn = 0;
        std::int32_t glyphMaxColumn = 0;
        float glyphWidth = 0.0f;
        switch (mWidthMode)
        {
        case FIXED_WIDTH:
            glyphMinColumn = MIN_FRAME_COLUMN;
            glyphMaxColumn = MAX_FRAME_COLUMN;
            glyphWidth = mFrameWidth;
            break;
        case PROPORTIONAL_WIDTH:
            // The limits start crossed over, so the first ink pixel sets both of them and later
            // ones only move them apart.
            glyphMinColumn = MAX_FRAME_COLUMN;
            glyphMaxColumn = MIN_FRAME_COLUMN;
            for (std::int32_t row = firstRow; row <= lastRow; ++row)
            {
                for (std::int32_t column = MIN_FRAME_COLUMN; column <= MAX_FRAME_COLUMN; ++column)
                {
                    if (image.pixel(column, row) != noInk)
                    {
                        glyphMinColumn = std::min(glyphMinColumn, column);
                        glyphMaxColumn = std::max(glyphMaxColumn, column);
                    }
                }
            }
            // No ink: the cell measures one column, its last.
            if (glyphMaxColumn < glyphMinColumn)
                glyphMaxColumn = glyphMinColumn;
            // Both end columns count, hence the + 1. Ink in columns 2 to 5 of an 8 pixel cell
            // covers 4 / 8 of it, so a frame width of 16 gives a glyph width of 8.
            glyphWidth = static_cast<float>(glyphMaxColumn - glyphMinColumn + 1) / static_cast<float>(cellWidth) * mFrameWidth;
            break;
        default:
            DBG_ERROR("Unknown width mode");
        }
        const float glyphHeight = mFrameHeight;

        // An image without columns passes the remainder check above but fails here, since its
        // cells end before they begin.
        DBG_ASSERT((MIN_FRAME_COLUMN <= glyphMinColumn) && (glyphMinColumn <= glyphMaxColumn) && (glyphMaxColumn <= MAX_FRAME_COLUMN));
        DBG_ASSERT(0.0f <= glyphWidth);
        DBG_ASSERT(0.0f <= glyphHeight);

        // Only the width is trimmed to the ink. The rows stay those of the full cell, so glyphs
        // keep their vertical place in the line.
        mGlyphs.emplace_back(glyphWidth, glyphHeight, mFontTexture->columnAddress(glyphMinColumn),
                             mFontTexture->columnAddress(glyphMaxColumn), mFontTexture->rowAddress(firstRow),
                             mFontTexture->rowAddress(lastRow));
    }
    DBG_ASSERT(GLYPH_COUNT == mGlyphs.size());
}

PXTLabel::PXTLabel(PXTLibrary* pXT, PXTFont* font, PXTBlender* blender, const std::string& text,
                   const PXTUnitScalar& anchorX, const PXTUnitScalar& anchorY, const PXTColor& color)
    : mPXT(pXT), mFont(font), mBlender(blender), mText(text), mAnchorX(anchorX), mAnchorY(anchorY), mColor(color),
      mHeight(0.0f), mWidth(0.0f), mStream(nullptr), mModel(nullptr)
{
    mPXT->addUser(this);
    mFont->addUser(this);
    mBlender->addUser(this);
    build();
}

PXTLabel::~PXTLabel() noexcept(false)
{
    // A rebuild that failed part-way leaves no model, or neither model nor stream.
    if (mModel)
        mPXT->destroy(mModel);
    if (mStream)
        mPXT->destroy(mStream);
    mPXT->removeUser(this);
    mFont->removeUser(this);
    mBlender->removeUser(this);
    mWidth = -1.0f;
    mHeight = -1.0f;
}

void PXTLabel::setText(const std::string& text)
{
    // The model was made on the stream, so it goes first. Each pointer is nulled as soon as its
    // object is gone; if build then throws, the destructor does not destroy the object a second
    // time.
    mPXT->destroy(mModel);
    mModel = nullptr;
    mPXT->destroy(mStream);
    mStream = nullptr;
    mText = text;
    build();
}

void PXTLabel::setColor(const PXTColor& color)
{
    mColor = color;
    // Matches the four vertices per character that build laid out for the same mText, so the range
    // covers the whole stream.
    const std::int32_t vertexCount = 4 * static_cast<std::int32_t>(mText.size());
    mPXT->beginChange(mStream);
    mStream->setColors(0, PXTRange(0, vertexCount), std::vector<PXTColor>(static_cast<std::size_t>(vertexCount), mColor));
    mPXT->endChange(mStream);
}

void PXTLabel::draw()
{
    mPXT->drawModel(mModel);
}

void PXTLabel::build()
{
    const std::int32_t characterCount = static_cast<std::int32_t>(mText.size());
    const std::int32_t vertexCount = 4 * characterCount;
    const std::int32_t indexCount = 6 * characterCount;

    mWidth = 0.0f;
    if (0 < characterCount)
    {
        // Spaces stand only between characters, one fewer than there are characters; without the
        // branch an empty text would be minus one space wide. Glyphs 8 and 6 wide with a space of
        // 2 give 16.
        mWidth = mFont->glyphSpaceX() * static_cast<float>(characterCount - 1);
        for (const char character : mText)
            mWidth += mFont->glyph(character).width();
    }
    mHeight = mFont->frameHeight();

    // Stored in the member before the model is made, so that the destructor still finds the stream
    // if createModel throws during setText.
    mStream = mPXT->createStream(PXTStream::TEXTURED_VERTEX_FORMAT, vertexCount, indexCount);
    mModel = mPXT->createModel(mStream, PXTRange(0, mStream->indexCount()),
                               mPXT->primitiveType(PXTPrimitiveType::TRIANGLE_LIST),
                               mPXT->shadeMode(PXTShadeMode::FLAT_SHADING), mBlender, mFont->texture());

    mPXT->beginChange(mStream);
    mStream->setColors(0, PXTRange(0, vertexCount), std::vector<PXTColor>(static_cast<std::size_t>(vertexCount), mColor));

    std::vector<PXTVector> positions;
    std::vector<PXTVector> addresses;
    positions.reserve(static_cast<std::size_t>(vertexCount));
    addresses.reserve(static_cast<std::size_t>(vertexCount));
    // The pen starts at the bottom left of the line, shifted so that the anchor falls on the
    // origin. A width of 16 with anchor 0.5 starts it at x = -8; glyphs 8 and 6 wide with a space
    // of 2 then span -8 to 0 and 2 to 8.
    PXTVector pen(-mAnchorX.value() * mWidth, -mAnchorY.value() * mHeight);
    for (const char character : mText)
    {
        const PXTGlyph& glyph = mFont->glyph(character);
        // Relies on the corner constants being consecutive. Their order fixes the vertex order
        // that the indices below expect: top left, bottom left, top right, bottom right.
        for (std::int32_t corner = PXTGlyph::TOP_LEFT; corner <= PXTGlyph::BOTTOM_RIGHT; ++corner)
        {
            positions.push_back(glyph.cornerPosition(pen, corner));
            addresses.push_back(glyph.cornerAddress(corner));
        }
        pen += PXTVector(glyph.width() + mFont->glyphSpaceX(), 0.0f);
    }
    mStream->setPositions(0, PXTRange(0, vertexCount), positions);
    mStream->setAddresses(0, PXTRange(0, vertexCount), addresses);

    // An empty text makes a plain stream, which has no indices to set.
    if (mStream->isIndexed())
    {
        std::vector<std::int32_t> indices;
        indices.reserve(static_cast<std::size_t>(indexCount));
        for (std::int32_t character = 0; character < characterCount; ++character)
        {
            // The two triangles of a character share the edge from bottom left to top right.
            // Character 2 starts at vertex 8 and gets the indices 8, 9, 10, 9, 10, 11.
            const std::int32_t first = 4 * character;
            for (const std::int32_t corner : {0, 1, 2, 1, 2, 3})
                indices.push_back(first + corner);
        }
        mStream->setIndices(0, PXTRange(0, indexCount), indices);
    }
    mPXT->endChange(mStream);
}

namespace
{
// A local static is made on the first call, so the set is ready even for a font created while
// other statics are still being initialised.
std::set<PXTFont*>& fonts()
{
    static std::set<PXTFont*> openFonts;
    return openFonts;
}

std::set<PXTLabel*>& labels()
{
    static std::set<PXTLabel*> openLabels;
    return openLabels;
}
} // namespace

PXTFont* createFont(PXTTexture* texture, std::int32_t widthMode, float glyphSpaceX, float glyphSpaceY, float frameWidth,
                    float frameHeight)
{
    // This form of new yields null when memory runs out, which the assertion tests. The font
    // enters the set only once its constructor has finished.
    PXTFont* font = new (std::nothrow) PXTFont(texture, widthMode, glyphSpaceX, glyphSpaceY, frameWidth, frameHeight);
    DBG_ASSERT(font);
    fonts().insert(font);
    return font;
}

void destroyFont(PXTFont* font)
{
    // Erased first because the destructor may throw, and the set must not keep a pointer to a dead
    // font.
    fonts().erase(font);
    delete font;
}

PXTLabel* createLabel(PXTLibrary* library, PXTFont* font, PXTBlender* blender, const std::string& text,
                      const PXTUnitScalar& anchorX, const PXTUnitScalar& anchorY, const PXTColor& color)
{
    PXTLabel* label = new (std::nothrow) PXTLabel(library, font, blender, text, anchorX, anchorY, color);
    DBG_ASSERT(label);
    labels().insert(label);
    return label;
}

void destroyLabel(PXTLabel* label)
{
    // The label's destructor still calls its library, font and blender, so all three must be alive
    // here.
    labels().erase(label);
    delete label;
}
