#pragma once

// The display modes an adapter offers. Full screen never changes the desktop's video mode, so every
// mode is drawn offscreen at its own size and shown scaled onto the display.

#include "platform/d3d8.h"

#include <cstdint>
#include <vector>

// D3DFMT_X8R8G8B8 for a desktop of 24 or 32 bits of RGB, D3DFMT_R5G6B5 for the rest.
D3DFORMAT desktopFormat(std::uint32_t sdlPixelFormat);

// In D3DFMT_X8R8G8B8 at the desktop's rate: the classic 4:3 modes that fit inside the desktop,
// smallest first, then the desktop's own size unless it is one of them.
std::vector<D3DDISPLAYMODE> adapterModes(const D3DDISPLAYMODE& desktop);
