#pragma once

// What the X server shows: a window's size and the colours of the root window's pixels.

#include "platform/d3d8.h"
#include "platform/win32.h"

namespace testsupport
{
// The window's position on the screen and its size, as the X server has them.
RECT serverRectangle(HWND window);

// The colour (0xFFRRGGBB) the screen shows at (x, y), y down.
D3DCOLOR screenPixel(int x, int y);
} // namespace testsupport
