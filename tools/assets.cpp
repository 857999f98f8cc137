/*
 * Ties the file names of the game's data to the functions that make them, and writes them all out.
 * Textures carry a blending mode and a background as well, which serve only the previews.
 * generateData makes each image once, encodes it for the game, then composites it for a picture of
 * its own and a tile on the contact sheet; the sounds are written last and have no preview.
 */
#include "tools/assets.h"
#include "tools/music.h"
#include "tools/pngfile.h"
#include "tools/sounds.h"
#include "tools/textures.h"

#include <filesystem>

namespace tools
{
namespace
{
// Colours the previews are composited over; the game's own files do not contain them through this
// table.
constexpr std::uint32_t INTRO_BLUE = 0x303080;
constexpr std::uint32_t SCORE_BLUE = 0x202040;
constexpr std::uint32_t FIELD = 0x0C1A1C;
constexpr std::uint32_t LABEL_GREY = 0x202020;

std::string stem(const char* file)
{
    return std::filesystem::path(file).stem().string();
}

// The title logo as the game draws it: twice as wide as high.
Image stretchedTitle(const Image& title)
{
    // Each source column is drawn twice, since x / 2 gives 0, 0, 1, 1. The result is then centred
    // on a square: a 512 by 512 title becomes 1024 by 512 and starts at row 256 of 1024.
    Image wide(2 * title.columns, title.rows);
    for (std::int32_t y = 0; y < title.rows; ++y)
        for (std::int32_t x = 0; x < wide.columns; ++x)
            wide.at(x, y) = title.at(x / 2, y);
    Image square(wide.columns, wide.columns);
    for (std::int32_t y = 0; y < square.rows; ++y)
        for (std::int32_t x = 0; x < square.columns; ++x)
            square.at(x, y) = INTRO_BLUE;
    const std::int32_t top = (square.rows - wide.rows) / 2;
    for (std::int32_t y = 0; y < wide.rows; ++y)
        for (std::int32_t x = 0; x < wide.columns; ++x)
            square.at(x, top + y) = wide.at(x, y);
    return square;
}
} // namespace

const std::vector<TextureAsset>& textureAssets()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<TextureAsset> assets = {
        {"font.pxt", makeFontTexture, Blending::Alpha, LABEL_GREY},
        {"blobs.pxt", makeBlobTexture, Blending::Alpha, FIELD},
        {"pills.pxt", makePillTexture, Blending::Alpha, FIELD},
        {"bullets.pxt", makeBulletTexture, Blending::Alpha, FIELD},
        {"gun.pxt", makeGunTexture, Blending::Alpha, FIELD},
        {"murkwell.pxt", makeTitleTexture, Blending::Additive, INTRO_BLUE},
        {"tarnholt.pxt", makeMakerTexture, Blending::Alpha, INTRO_BLUE},
        {"particles.pxt", makeParticleTexture, Blending::Additive, INTRO_BLUE},
        {"stars.pxt", makeStarTexture, Blending::Alpha, SCORE_BLUE},
        {"plate.pxt", makePlateTexture, Blending::Alpha, 0},
        {"scenery.pxt", makeSceneryTexture, Blending::None, 0},
    };
    return assets;
}

const std::vector<DataAsset>& soundAssets()
{
    static const std::vector<DataAsset> assets = [] {
        std::vector<DataAsset> list;
        // The lambda keeps a reference to the table entry and runs later, so the table from
        // sampleTable() must outlive this list.
        for (const SoundAsset& sound : sampleTable())
            list.push_back({sound.file, [&sound] { return sampleFile(sound); }});
        list.push_back({"gametrack.mid", composeGameTrack});
        return list;
    }();
    return assets;
}

void generateData(const std::string& runFolder, const std::string& previewFolder)
{
    // The folders must exist before the first writeFile below; ones already there are left as they
    // are.
    std::filesystem::create_directories(runFolder);
    std::filesystem::create_directories(previewFolder);
    std::vector<PreviewTile> tiles;
    for (const TextureAsset& asset : textureAssets())
    {
        const Image image = asset.make();
        writeFile(runFolder + "/" + asset.file, encodePxt(image));
        const Image seen = composite(image, asset.blending, asset.background);
        // Small textures are fitted to 256 pixels so that they can be judged by eye; larger ones
        // keep their width.
        const std::int32_t side = std::max<std::int32_t>(256, seen.columns);
        writeFile(previewFolder + "/" + stem(asset.file) + ".png", encodePng(fitted(seen, side)));
        tiles.push_back({asset.file, seen});
        // The title is recognised by its maker function and gets a second tile. It is stretched
        // after compositing, so the borders added above and below match its background.
        if (asset.make == makeTitleTexture)
            tiles.push_back({"murkwell.pxt as drawn (2:1)", stretchedTitle(seen)});
    }
    writeFile(previewFolder + "/contact-sheet.png", encodePng(contactSheet(tiles, 384, 4)));
    for (const DataAsset& asset : soundAssets())
        writeFile(runFolder + "/" + asset.file, asset.make());
}
} // namespace tools
