#pragma once

// Full screen that covers the display also where no window manager carries out SDL's request.

#include <SDL.h>

struct FullScreenPlacement
{
    bool placed = false; // moved and sized here, not by a window manager
    SDL_Rect previous{}; // where the window was before
};

// Makes the window full screen on its display; the answer tells leaveFullScreen what to put back.
FullScreenPlacement enterFullScreen(SDL_Window* window);

// Ends full screen, and puts the window back where enterFullScreen found it when it had moved it.
void leaveFullScreen(SDL_Window* window, const FullScreenPlacement& placement);
