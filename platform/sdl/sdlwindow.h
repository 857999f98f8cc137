#pragma once

// What the other parts of the SDL back end need of a window made by CreateWindowExA.

#include "platform/win32.h"

#include <SDL.h>

// The SDL window behind a handle; null for a handle that names no live window.
SDL_Window* sdlWindowOf(HWND window);

// The window's state as the events taken by the pump report it: what IsIconic, the input devices and
// the device loss of Direct3D all read. A handle that names no live window is minimised, without focus.
struct WindowState
{
    bool minimised = true;
    bool focused = false;
};
WindowState windowStateOf(HWND window);
