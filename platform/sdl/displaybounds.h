#pragma once

// The bounds of SDL's displays as the X server has them now: SDL keeps those of its start-up, so a
// desktop resolution changed since would leave them stale.

#include <SDL.h>

// Asks the server; where it cannot tell (no window to ask through, no RandR monitors) SDL's own
// bounds stand. False for a display SDL does not know.
bool displayBounds(int display, SDL_Rect* bounds);

// The same from the last answer while that is younger than half a second: for callers of every frame,
// to which a resolution change may come that much later.
bool recentDisplayBounds(int display, SDL_Rect* bounds);
