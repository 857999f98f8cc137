#pragma once

// Bitmap fonts of 16 x 16 glyph cells, and labels: one line of text drawn as one model.

#include "graphics/pxt.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The drawn size of a glyph and the texture addresses of its used pixel centres.
class PXTGlyph
{
public:
    // Corners, as both corner operations number them.
    static constexpr std::int32_t TOP_LEFT = 1;
    static constexpr std::int32_t BOTTOM_LEFT = 2;
    static constexpr std::int32_t TOP_RIGHT = 3;
    static constexpr std::int32_t BOTTOM_RIGHT = 4;

    PXTGlyph(float width, float height, float uMin, float uMax, float vMin, float vMax);
    PXTGlyph(const PXTGlyph& other) = default;
    PXTGlyph& operator=(const PXTGlyph& other) = default;
    ~PXTGlyph();

    float width() const { return mWidth; }
    float height() const { return mHeight; }

    PXTVector cornerAddress(std::int32_t corner) const;
    // The origin plus the corner's offset; the origin is the bottom left corner.
    PXTVector cornerPosition(const PXTVector& origin, std::int32_t corner) const;

private:
    float mWidth;
    float mHeight;
    float mUMin;
    float mUMax;
    float mVMin;
    float mVMax;
};

class PXTFont : public PXTObject
{
public:
    static constexpr std::int32_t MIN_WIDTH_MODE = 0;
    static constexpr std::int32_t FIXED_WIDTH = 1;
    static constexpr std::int32_t PROPORTIONAL_WIDTH = 2;
    static constexpr std::int32_t MAX_WIDTH_MODE = 3;
    static constexpr std::size_t GLYPH_COUNT = 256;
    static constexpr std::int32_t GLYPH_COLUMN_COUNT = 16;
    static constexpr std::int32_t GLYPH_ROW_COUNT = 16;

    PXTFont(PXTTexture* fontTexture, std::int32_t widthMode, float glyphSpaceX, float glyphSpaceY, float frameWidth,
            float frameHeight);
    ~PXTFont() noexcept(false) override;

    float frameHeight() const { return mFrameHeight; }
    float glyphSpaceX() const { return mGlyphSpaceX; }
    PXTTexture* texture() const { return mFontTexture; }
    // The glyph of the character's byte value.
    const PXTGlyph& glyph(char character) const { return mGlyphs[static_cast<unsigned char>(character)]; }

    bool invariant() const;

private:
    void buildGlyphs();

    PXTTexture* mFontTexture;
    std::int32_t mWidthMode;
    float mGlyphSpaceX;
    float mGlyphSpaceY;
    float mFrameWidth;
    float mFrameHeight;
    std::vector<PXTGlyph> mGlyphs;
};

class PXTLabel : public PXTObject
{
public:
    // Anchors: where the origin lies across (0 left, 1 right) and up (0 bottom, 1 top) the line.
    PXTLabel(PXTLibrary* pXT, PXTFont* font, PXTBlender* blender, const std::string& text, const PXTUnitScalar& anchorX,
             const PXTUnitScalar& anchorY, const PXTColor& color);
    ~PXTLabel() noexcept(false) override;

    // Rebuilds the stream and the model.
    void setText(const std::string& text);
    // Rewrites the vertex colours; the stream and the model stay.
    void setColor(const PXTColor& color);
    // Inside a frame of the library.
    void draw();

    float width() const { return mWidth; }
    float height() const { return mHeight; }
    const std::string& text() const { return mText; }

private:
    void build();

    PXTLibrary* mPXT;
    PXTFont* mFont;
    PXTBlender* mBlender;
    std::string mText;
    PXTUnitScalar mAnchorX;
    PXTUnitScalar mAnchorY;
    PXTColor mColor;
    float mHeight;
    float mWidth;
    PXTStream* mStream;
    PXTModel* mModel;
};

// A font outlives its labels, and the library its fonts' textures.
PXTFont* createFont(PXTTexture* texture, std::int32_t widthMode, float glyphSpaceX, float glyphSpaceY, float frameWidth,
                    float frameHeight);
void destroyFont(PXTFont* font);
PXTLabel* createLabel(PXTLibrary* library, PXTFont* font, PXTBlender* blender, const std::string& text,
                      const PXTUnitScalar& anchorX, const PXTUnitScalar& anchorY, const PXTColor& color);
void destroyLabel(PXTLabel* label);
