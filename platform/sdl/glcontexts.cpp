#include "platform/sdl/glcontexts.h"

#include <set>

namespace
{
// Made before main, so that it outlives every exit handler.
std::set<SDL_GLContext> live;
} // namespace

void keepContext(SDL_GLContext context)
{
    live.insert(context);
}

void forgetContext(SDL_GLContext context)
{
    live.erase(context);
}

void deleteLiveContexts()
{
    if (live.empty())
        return;
    SDL_GL_MakeCurrent(nullptr, nullptr);
    for (SDL_GLContext context : live)
        SDL_GL_DeleteContext(context);
    live.clear();
}
