/*
 * Derives an adapter's format and mode list from the desktop's own.
 */
#include "platform/sdl/d3d8modes.h"

#include <SDL.h>

D3DFORMAT desktopFormat(std::uint32_t sdlPixelFormat)
{
    // SDL_BITSPERPIXEL counts the used bits, so a 32-bit pixel without alpha reports 24.
    const bool rgb = SDL_PIXELTYPE(sdlPixelFormat) == SDL_PIXELTYPE_PACKED32 ||
                     SDL_PIXELTYPE(sdlPixelFormat) == SDL_PIXELTYPE_ARRAYU8;
    return rgb && SDL_BITSPERPIXEL(sdlPixelFormat) >= 24 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
}

std::vector<D3DDISPLAYMODE> adapterModes(const D3DDISPLAYMODE& desktop)
{
    static constexpr UINT classic[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 960}, {1600, 1200}};
    std::vector<D3DDISPLAYMODE> modes;
    bool desktopListed = false;
    for (const auto& size : classic)
        if (size[0] <= desktop.Width && size[1] <= desktop.Height)
        {
            modes.push_back({size[0], size[1], desktop.RefreshRate, D3DFMT_X8R8G8B8});
            desktopListed = desktopListed || (size[0] == desktop.Width && size[1] == desktop.Height);
        }
    // A 1920 x 1080 desktop gets the first five classic sizes, 1600 x 1200 being too tall, then
    // itself; the list is never empty.
    if (!desktopListed)
        modes.push_back({desktop.Width, desktop.Height, desktop.RefreshRate, D3DFMT_X8R8G8B8});
    return modes;
}
