/*
 * Finds the X connection and window behind an SDL window, then moves that window or reads its
 * geometry directly from the X server. Both server calls run inside an XErrorTrap, whose error()
 * waits for the outstanding answers, so the code they return covers the requests just made.
 */
#include "platform/sdl/xplacement.h"

#include "platform/sdl/xerrortrap.h"

#include <SDL_syswm.h>

#include <cstdio>

namespace
{
int told(Display* display, int error, const char* what)
{
    if (error != Success)
    {
        char text[128] = "";
        XGetErrorText(display, error, text, sizeof text);
        std::fprintf(stderr, "Could not %s: X error %d (%s)\n", what, error, text);
    }
    return error;
}
} // namespace

bool xWindowOf(SDL_Window* window, Display** display, Window* xwindow)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn the record's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return true;
}

int placeXWindow(Display* display, Window xwindow, const SDL_Rect& place)
{
    XErrorTrap trap(display);
    XMoveResizeWindow(display, xwindow, place.x, place.y, static_cast<unsigned>(place.w),
                      static_cast<unsigned>(place.h));
    return told(display, trap.error(), "place the window");
}

int xWindowPlace(Display* display, Window xwindow, SDL_Rect* place)
{
    XErrorTrap trap(display);
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // XGetGeometry answers a position relative to the parent, which may be a window manager's
    // frame; translating the window's own (0, 0) overwrites it with root coordinates. If either
    // call fails, *place stays untouched.
    if (XGetGeometry(display, xwindow, &root, &x, &y, &width, &height, &border, &depth) &&
        XTranslateCoordinates(display, xwindow, root, 0, 0, &x, &y, &child))
        *place = SDL_Rect{x, y, static_cast<int>(width), static_cast<int>(height)};
    return told(display, trap.error(), "read the window's place");
}
