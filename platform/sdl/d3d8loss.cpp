/*
 * Turns the window's state into a cooperative level; a loss latches, so D3D_OK never follows it.
 */
#include "platform/sdl/d3d8loss.h"

HRESULT DeviceLoss::look(bool fullScreen, bool minimised, bool focused, bool held)
{
    hadFocus = hadFocus || focused;
    if (held || (fullScreen && (minimised || (hadFocus && !focused))))
    {
        lost = true;
        return D3DERR_DEVICELOST;
    }
    return lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}
