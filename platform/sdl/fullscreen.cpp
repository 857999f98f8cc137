#include "platform/sdl/fullscreen.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace
{
// The X window behind an SDL window, or false on another video driver.
bool xWindowOf(SDL_Window* window, Display** display, Window* xwindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return true;
}

// Moves and sizes the X window itself: SDL's own size is what it asked for, not what the server did.
void place(Display* display, Window xwindow, const SDL_Rect& rectangle)
{
    XMoveResizeWindow(display, xwindow, rectangle.x, rectangle.y, static_cast<unsigned>(rectangle.w),
                      static_cast<unsigned>(rectangle.h));
    XSync(display, False);
}
} // namespace

FullScreenPlacement enterFullScreen(SDL_Window* window)
{
    FullScreenPlacement placement;
    SDL_GetWindowPosition(window, &placement.previous.x, &placement.previous.y);
    SDL_GetWindowSize(window, &placement.previous.w, &placement.previous.h);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);

    SDL_Rect bounds;
    Display* display = nullptr;
    Window xwindow = 0;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0 ||
        !xWindowOf(window, &display, &xwindow))
        return placement;
    XSync(display, False);
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, xwindow, &root, &x, &y, &width, &height, &border, &depth))
        return placement;
    if (static_cast<int>(width) != bounds.w || static_cast<int>(height) != bounds.h)
    {
        place(display, xwindow, bounds);
        placement.placed = true;
    }
    return placement;
}

void leaveFullScreen(SDL_Window* window, const FullScreenPlacement& placement)
{
    SDL_SetWindowFullscreen(window, 0);
    Display* display = nullptr;
    Window xwindow = 0;
    if (placement.placed && xWindowOf(window, &display, &xwindow))
        place(display, xwindow, placement.previous);
}
