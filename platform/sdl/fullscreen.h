#pragma once

// Full screen that covers the display also where no window manager carries out SDL's request. A window
// stays full screen from enterFullScreen to leaveFullScreen, so that a device released and made again in
// between (as a lost one is) finds it still covering the display.

#include <SDL.h>

// Makes the window cover its display at the display's current bounds; a window that is full screen
// already only follows a change of those bounds.
void enterFullScreen(SDL_Window* window);

// Ends full screen, and puts the window back where it was before or where the program has moved it since.
void leaveFullScreen(SDL_Window* window);

// True for a window that is full screen: the place (x, y, width, height of its client area) is then
// kept for leaveFullScreen, and the window stays where it is.
bool keepWindowedPlace(SDL_Window* window, const SDL_Rect& place);

// Places a full-screen window again where its display's bounds have changed; cheap enough for every frame.
void followDisplay(SDL_Window* window);
