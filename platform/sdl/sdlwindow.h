#pragma once

// What the other parts of the SDL back end need of a window made by CreateWindowExA.

#include "platform/win32.h"

#include <SDL.h>

// The SDL window behind a handle; null for a handle that names no live window.
SDL_Window* sdlWindowOf(HWND window);
