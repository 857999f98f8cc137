#pragma once

// The core on the fakes with small texture files in the working folder, and the scripted
// adapter's display modes and desktop.

#include "game/mkwtrace.h"
#include "tests/game/gamefixture.h"
#include "tests/game/texturefolder.h"

#include <vector>

inline void clearTraceLines()
{
    while (!traceLinesAreEmpty())
        popTraceLine();
}

class GraphicsFixture : public GameFixture
{
protected:
    void scriptPlatform() override
    {
        fake::d3d8().adapters.front().modes = modes;
        fake::d3d8().adapters.front().desktop = desktop;
    }

    // An 800 x 600 display, which offers nothing of 1024 x 768 or more; before the set-up.
    void useSmallDisplay()
    {
        modes = {{640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}};
        desktop = {800, 600, 60, D3DFMT_X8R8G8B8};
    }

    std::vector<D3DDISPLAYMODE> modes{{640, 480, 60, D3DFMT_X8R8G8B8},
                                      {800, 600, 60, D3DFMT_X8R8G8B8},
                                      {1024, 768, 60, D3DFMT_X8R8G8B8}};
    D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    TextureFolder folder;
};
