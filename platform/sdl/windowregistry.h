#pragma once

// The live windows of the SDL back end, by handle. A handle is the SDL window ID.

#include "platform/win32.h"

#include <SDL.h>

namespace sdlwindows
{
struct Window
{
    SDL_Window* sdl = nullptr;
    WNDPROC procedure = nullptr;
    LONG_PTR extraWord = 0;
    // Focus, minimised and maximised state as the pumped window events report them.
    bool focused = false;
    bool iconic = false;
    bool zoomed = false;
};

// Starts the video subsystem once (hints first); false with the reason on standard error.
bool startVideo();

Window* find(HWND handle);
HWND handleOf(Uint32 windowId);
// The window that has the keyboard focus, else the first live window; null when none.
HWND focusedOrFirst();
} // namespace sdlwindows
