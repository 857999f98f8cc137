#pragma once

#include "tools/fileio.h"
#include "tools/preview.h"
#include "tools/pxtfile.h"

#include <functional>
#include <string>
#include <vector>

namespace tools
{
struct TextureAsset
{
    const char* file;
    Image (*make)();
    Blending blending;
    std::uint32_t background; // the screen it is seen on; 0 for a checkerboard
};

struct DataAsset
{
    const char* file;
    std::function<Bytes()> make;
};

// The textures in the order the game reads them, then the samples in identifier order and the track.
const std::vector<TextureAsset>& textureAssets();
const std::vector<DataAsset>& soundAssets();

constexpr const char* SCORE_FILE = "highscores.txt";

// Writes every texture, sample and the track into runFolder, and the previews with a
// contact sheet into previewFolder.
void generateData(const std::string& runFolder, const std::string& previewFolder);
} // namespace tools
