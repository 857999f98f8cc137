#pragma once

#include "tools/mask.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{
// The path of a font file of the system's DejaVu family.
std::string fontPath(const std::string& fileName);

// One font face rasterised with FreeType.
class Typeface
{
public:
    explicit Typeface(const std::string& path);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    struct Glyph
    {
        int width = 0;  // bitmap columns
        int rows = 0;   // bitmap rows
        int left = 0;   // from the pen to the bitmap's first column
        int top = 0;    // from the baseline up to the bitmap's first row
        double advance = 0.0;
        std::vector<std::uint8_t> coverage; // rows × width, top row first
    };

    bool hasGlyph(char32_t code) const;
    // Anti-aliased coverage of one character at a size in pixels per em.
    Glyph glyph(char32_t code, int pixelSize, bool hinted) const;

    struct Line
    {
        Mask mask;       // tight around the ink
        double baseline; // row of the baseline within the mask
    };
    // A line of text, unhinted, with extra pixels between the letters.
    Line line(const std::u32string& text, int pixelSize, double letterSpacing = 0.0) const;

private:
    void* mLibrary = nullptr;
    void* mFace = nullptr;
};
} // namespace tools
