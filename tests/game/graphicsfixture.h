#pragma once

// The core on the fakes with small texture files in the working folder, and the scripted
// adapter's display modes.

#include "tests/game/gamefixture.h"
#include "tests/game/texturefolder.h"

#include <vector>

class GraphicsFixture : public GameFixture
{
protected:
    void scriptPlatform() override
    {
        fake::d3d8().adapters.front().modes = modes;
    }

    std::vector<D3DDISPLAYMODE> modes{{640, 480, 60, D3DFMT_X8R8G8B8},
                                      {800, 600, 60, D3DFMT_X8R8G8B8},
                                      {1024, 768, 60, D3DFMT_X8R8G8B8}};
    TextureFolder folder;
};
