#pragma once

// The X side of a window's place: SDL's own size of a window is what it asked for, not what the server
// did. The calls keep their X errors to themselves, tell them on standard error and carry on.

#include <SDL.h>
#include <X11/Xlib.h>

// The connection and X window behind an SDL window; false on another video driver.
bool xWindowOf(SDL_Window* window, Display** display, Window* xwindow);

// Moves and sizes the X window: Success, or the code of the X error that refused it.
int placeXWindow(Display* display, Window xwindow, const SDL_Rect& place);

// The window's place on the screen as the server has it: Success, or the code of the X error.
int xWindowPlace(Display* display, Window xwindow, SDL_Rect* place);
