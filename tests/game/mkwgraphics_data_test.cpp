/*
 * Opens the graphics module on the generated texture files in the run directory, and checks that
 * all ten sprite types exist and that font 2 gives a label some width.
 */
#include "game/mkwgraphics.h"
#include "graphics/pxttext.h"
#include "tests/game/gamefixture.h"

#include <filesystem>

namespace
{
// The generated textures fit the tables: every sprite type's frames and both fonts' cells divide them.
class GeneratedTextures : public GameFixture
{
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so it is saved here and restored
        // after the base teardown for the tests that follow.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(MURKWELL_RUN_DIR);
        GameFixture::SetUp();
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        std::filesystem::current_path(previous);
    }

    std::filesystem::path previous;
};

TEST_F(GeneratedTextures, OpenAsTheGameOpensThem)
{
    openGraphics();
    for (int id = 1; id <= 10; ++id)
        EXPECT_NE(spriteTypeByID(id), nullptr) << id;
    PXTLabel* label = createLabel(graphicsLibrary(), fontByID(2), graphicsLibrary()->blender(PXTBlender::ALPHA_BLENDING),
                                  "HIGH SCORES", 0.5f, 0.5f, PXTColor(0xFFFFFFFFu));
    EXPECT_GT(label->width(), 0.0f);
    destroyLabel(label);
    closeGraphics();
}
} // namespace
