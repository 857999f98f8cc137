#pragma once

// The pointer as the window system has it now, not as the events taken so far report it.

#include <SDL.h>

namespace sdlinput
{
struct RealPointer
{
    int x = 0; // position on the screen
    int y = 0;
    Uint32 buttons = 0;      // held buttons, SDL_BUTTON() masks
    Uint32 knownButtons = 0; // the buttons the system reports
};

// Asks the window system through the window's connection.
RealPointer realPointer(SDL_Window* window);
} // namespace sdlinput
