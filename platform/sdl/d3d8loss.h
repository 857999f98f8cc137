#pragma once

// Device loss as a full-screen device has it: unusable while its window is minimised or has lost the
// input focus it had, then resettable until it is released. A windowed device is lost only when held.

#include "platform/d3d8.h"

class DeviceLoss
{
public:
    // One look at the window: D3D_OK, D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET.
    HRESULT look(bool fullScreen, bool minimised, bool focused, bool held);
    bool isLost() const
    {
        return lost;
    }

private:
    bool lost = false;
    bool hadFocus = false; // a window that never had the focus (no window manager) has not lost it
};
