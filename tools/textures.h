#pragma once

#include "tools/pxtfile.h"

namespace tools
{
// The game's eleven textures, each drawn procedurally.
Image makeFontTexture();
Image makeBlobTexture();
Image makePillTexture();
Image makeBulletTexture();
Image makeGunTexture();
Image makeTitleTexture();
Image makeMakerTexture();
Image makeParticleTexture();
Image makeStarTexture();
Image makePlateTexture();
Image makeSceneryTexture();
} // namespace tools
