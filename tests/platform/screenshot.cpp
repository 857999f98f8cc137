/*
 * Asks the X server itself for window geometry and pixels, so tests see what is on the screen and
 * not what SDL believes. The rectangle is read over SDL's own connection, the pixel over a new
 * one.
 */
#include "tests/platform/screenshot.h"

#include "platform/sdl/sdlwindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport
{
RECT serverRectangle(HWND window)
{
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure.
    SDL_VERSION(&info.version);
    RECT r{};
    if (!SDL_GetWindowWMInfo(sdlWindowOf(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return r;
    Display* display = info.info.x11.display;
    XSync(display, False);
    XWindowAttributes attributes;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's corner is translated to the root.
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) ||
        !XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &r.left, &r.top, &child))
        return r;
    r.right = r.left + attributes.width;
    r.bottom = r.top + attributes.height;
    return r;
}

D3DCOLOR screenPixel(int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    D3DCOLOR colour = 0;
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap))
    {
        // Alpha is always set here, so a result of 0 can only mean failure.
        colour = 0xFF000000 | static_cast<D3DCOLOR>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}
} // namespace testsupport
