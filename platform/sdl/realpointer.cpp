/*
 * Reads the pointer's position and held buttons at this moment. It asks the X server when the
 * window has an X window behind it, and falls back on SDL's global state otherwise or when the
 * query fails.
 */
#include "platform/sdl/realpointer.h"

#include "platform/sdl/xplacement.h"

namespace sdlinput
{
RealPointer realPointer(SDL_Window* window)
{
    RealPointer pointer;
    Display* display = nullptr;
    Window xwindow = 0;
    if (window && xWindowOf(window, &display, &xwindow))
    {
        // SDL's global state is cached until raw input arrives, so it misses warps; ask the server.
        Window root = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned int mask = 0;
        // Position is taken relative to the root window; the coordinates within the window are
        // discarded.
        if (XQueryPointer(display, xwindow, &root, &child, &pointer.x, &pointer.y, &windowX, &windowY, &mask))
        {
            pointer.buttons = ((mask & Button1Mask) ? SDL_BUTTON_LMASK : 0) | ((mask & Button2Mask) ? SDL_BUTTON_MMASK : 0) |
                              ((mask & Button3Mask) ? SDL_BUTTON_RMASK : 0);
            // The X core protocol reports no side buttons, so they are left out and a caller can
            // tell "not held" from "not known".
            pointer.knownButtons = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK;
            return pointer;
        }
    }
    pointer.buttons = SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
    pointer.knownButtons = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK | SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK;
    return pointer;
}
} // namespace sdlinput
