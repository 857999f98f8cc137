#pragma once

// A temporary working folder holding small texture files under the game's names.

#include <cstdint>
#include <string>

class TextureFolder
{
public:
    // Every texture is 32 x 32 pixels of one opaque colour: 0xFF000000 plus its number in the table.
    TextureFolder();
    ~TextureFolder();
    TextureFolder(const TextureFolder&) = delete;
    TextureFolder& operator=(const TextureFolder&) = delete;

    const std::string& path() const { return mPath; }

private:
    std::string mPath;
    std::string mPrevious;
};

// The colour of the texture file of that number.
constexpr std::uint32_t textureColor(int textureID)
{
    return 0xFF000000u | static_cast<std::uint32_t>(textureID);
}

void writeImageFile(const std::string& fileName, std::int32_t columns, std::int32_t rows, std::uint32_t color);
