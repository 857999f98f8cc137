/*
 * Locates files under MURKWELL_RUN_DIR, reads them as raw bytes or images, and builds fonts with
 * the shared glyph spacing and equal frame sides.
 */
#include "datafiles.h"

std::string runPath(const std::string& file)
{
    return std::string(MURKWELL_RUN_DIR) + "/" + file;
}

tools::Bytes runFile(const std::string& file)
{
    return tools::readFile(runPath(file));
}

PXTImage runTexture(const std::string& file)
{
    PXTImage image;
    loadImageFile(runPath(file), image);
    return image;
}

PXTFont* createGameFont(PXTTexture* texture, float frame)
{
    return createFont(texture, PXTFont::PROPORTIONAL_WIDTH, GLYPH_SPACE_X, 0.0f, frame, frame);
}
