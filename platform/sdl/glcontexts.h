#pragma once

// The OpenGL contexts that are alive, so that the end of the process can delete them before the
// windows and the display connection they were made on.

#include <SDL.h>

void keepContext(SDL_GLContext context);
void forgetContext(SDL_GLContext context);
// Deletes every live context; none is current afterwards.
void deleteLiveContexts();
