/*
 * Regenerates the textures, samples and music in memory and compares them with the files the build
 * wrote. Test parameters are file names gathered from the two asset tables, and the test body
 * looks each name up in those same tables to find its maker. The score table is in neither, so it
 * is only checked for being there with content.
 */
#include "datafiles.h"
#include "tools/assets.h"

#include <gtest/gtest.h>

namespace
{
// Each file the build wrote is what a fresh run of the generator makes, byte for byte.
class Regenerated : public testing::TestWithParam<std::string>
{
};

TEST_P(Regenerated, FileEqualsAFreshGeneration)
{
    const std::string file = GetParam();
    for (const tools::TextureAsset& asset : tools::textureAssets())
    {
        if (file == asset.file)
        {
            // Texture makers return an image that still needs encoding, while the sound makers
            // below return finished file bytes.
            EXPECT_EQ(runFile(file), tools::encodePxt(asset.make()));
            return;
        }
    }
    for (const tools::DataAsset& asset : tools::soundAssets())
    {
        if (file == asset.file)
        {
            EXPECT_EQ(runFile(file), asset.make());
            return;
        }
    }
    FAIL() << "no generator for " << file;
}

std::vector<std::string> generatedFiles()
{
    std::vector<std::string> files;
    for (const tools::TextureAsset& asset : tools::textureAssets())
        files.emplace_back(asset.file);
    for (const tools::DataAsset& asset : tools::soundAssets())
        files.emplace_back(asset.file);
    return files;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, Regenerated, testing::ValuesIn(generatedFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // "blobs.pxt" becomes "blobs", as GoogleTest takes no dots in a test
                             // name; files that differ only in extension would clash.
                             return info.param.substr(0, info.param.find('.'));
                         });

TEST(GeneratedFolder, HoldsTheTwentySixFilesTheGameReads)
{
    EXPECT_EQ(generatedFiles().size(), 25u);
    for (const std::string& file : generatedFiles())
        EXPECT_FALSE(runFile(file).empty()) << file;
    EXPECT_FALSE(runFile(tools::SCORE_FILE).empty());
}
} // namespace
