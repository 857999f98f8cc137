#include "platform/sdl/fullscreen.h"

#include "platform/sdl/displaybounds.h"
#include "platform/sdl/xplacement.h"

#include <map>

namespace
{
struct FullScreen
{
    SDL_Rect windowed{};  // where leaveFullScreen puts the window
    bool putBack = false; // sized here, or moved by the program, since it entered full screen
    SDL_Rect shown{};     // the display's bounds when it was last placed
};

// The state of each full-screen window. The window's data names its entry, so that an entry left by a
// window destroyed while full screen is not taken for a new window at the same address.
constexpr const char* dataName = "murkwell.fullscreen";
std::map<SDL_Window*, FullScreen> fullScreens;

FullScreen* fullScreenOf(SDL_Window* window)
{
    return static_cast<FullScreen*>(SDL_GetWindowData(window, dataName));
}

// Sizes the X window to the display where the server has it elsewhere; once for the bounds, refused or not.
void cover(SDL_Window* window, FullScreen& state, const SDL_Rect& bounds)
{
    state.shown = bounds;
    Display* display = nullptr;
    Window xwindow = 0;
    SDL_Rect now{};
    if (!xWindowOf(window, &display, &xwindow) || xWindowPlace(display, xwindow, &now) != Success)
        return;
    if (!SDL_RectEquals(&now, &bounds) && placeXWindow(display, xwindow, bounds) == Success)
        state.putBack = true; // a window manager would not put it back
}
} // namespace

void enterFullScreen(SDL_Window* window)
{
    FullScreen* state = fullScreenOf(window);
    if (state == nullptr)
    {
        state = &fullScreens[window];
        *state = FullScreen{};
        SDL_GetWindowPosition(window, &state->windowed.x, &state->windowed.y);
        SDL_GetWindowSize(window, &state->windowed.w, &state->windowed.h);
        SDL_SetWindowData(window, dataName, state);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP); // nothing to do when it is already
    SDL_Rect bounds;
    if (displayBounds(SDL_GetWindowDisplayIndex(window), &bounds))
        cover(window, *state, bounds);
}

void leaveFullScreen(SDL_Window* window)
{
    SDL_SetWindowFullscreen(window, 0);
    FullScreen* state = fullScreenOf(window);
    if (state == nullptr)
        return;
    const FullScreen left = *state;
    SDL_SetWindowData(window, dataName, nullptr);
    fullScreens.erase(window);
    if (left.putBack)
    {
        SDL_SetWindowPosition(window, left.windowed.x, left.windowed.y);
        SDL_SetWindowSize(window, left.windowed.w, left.windowed.h);
    }
}

bool keepWindowedPlace(SDL_Window* window, const SDL_Rect& place)
{
    FullScreen* state = fullScreenOf(window);
    if (state == nullptr)
        return false;
    state->windowed = place;
    state->putBack = true;
    return true;
}

void followDisplay(SDL_Window* window)
{
    FullScreen* state = fullScreenOf(window);
    SDL_Rect bounds;
    if (state && recentDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) &&
        !SDL_RectEquals(&bounds, &state->shown))
        cover(window, *state, bounds);
}
