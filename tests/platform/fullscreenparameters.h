#pragma once

#include "platform/d3d8.h"

namespace testsupport
{
// A full-screen 800 x 600 device on the window: one X8R8G8B8 back buffer, discarded at each present.
inline D3DPRESENT_PARAMETERS fullScreenParameters(HWND window, UINT interval)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = FALSE;
    pp.FullScreen_PresentationInterval = interval;
    return pp;
}

// A windowed device on the window: a back buffer of the client area's size.
inline D3DPRESENT_PARAMETERS windowedParameters(HWND window, D3DFORMAT format)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferFormat = format;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    return pp;
}
} // namespace testsupport
