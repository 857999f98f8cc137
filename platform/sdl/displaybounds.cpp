/*
 * Finds where a display lies now by matching SDL's own bounds against the monitor rectangles the X
 * server reports. A full query stores its answer, with the connection and the time, in one shared
 * record; the cheaper call reuses that record while it is fresh and otherwise falls back to the
 * full query. Without monitors to compare, SDL's bounds are the result.
 */
#include "platform/sdl/displaybounds.h"

#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/windowregistry.h"
#include "platform/sdl/xerrortrap.h"
#include "platform/sdl/xplacement.h"

#include <X11/extensions/Xrandr.h>

#include <vector>

namespace
{
constexpr Uint32 answerLasts = 500; // milliseconds

struct Answer
{
    Display* display = nullptr;
    Uint32 takenAt = 0;
    std::vector<SDL_Rect> monitors;
};
Answer last;

// SDL's connection, reached through one of the live windows.
Display* sdlDisplay()
{
    SDL_Window* window = sdlWindowOf(sdlwindows::focusedOrFirst());
    Display* display = nullptr;
    Window xwindow = 0;
    return window && xWindowOf(window, &display, &xwindow) ? display : nullptr;
}

// The active monitors of the screen; none without RandR 1.5.
std::vector<SDL_Rect> monitorsOf(Display* display)
{
    XErrorTrap trap(display);
    int event = 0, error = 0, major = 0, minor = 0;
    // Folds the version into one number: 1.5 gives 105 and passes, 1.4 gives 104 and yields no
    // monitors.
    if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 105)
        return {};
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    std::vector<SDL_Rect> rectangles;
    for (int i = 0; i < count; ++i)
        rectangles.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
    if (monitors)
        XRRFreeMonitors(monitors);
    // An X error during the queries discards the whole list, so that boundsAmong falls back to
    // SDL's bounds.
    return trap.error() == Success ? rectangles : std::vector<SDL_Rect>{};
}

// SDL's display is the monitor that now holds the corner it had at start-up; a lone monitor is it.
bool boundsAmong(const std::vector<SDL_Rect>& monitors, int display, SDL_Rect* bounds)
{
    if (SDL_GetDisplayBounds(display, bounds) != 0)
        return false;
    // If SDL has 1920x1080 at (1920, 0) and the server now has 1280x720 there, the corner still
    // lies inside and the smaller rectangle is returned.
    const SDL_Point corner{bounds->x, bounds->y};
    for (const SDL_Rect& monitor : monitors)
        if (SDL_PointInRect(&corner, &monitor))
        {
            *bounds = monitor;
            return true;
        }
    if (monitors.size() == 1)
        *bounds = monitors.front();
    return true;
}
} // namespace

bool displayBounds(int display, SDL_Rect* bounds)
{
    last = Answer{sdlDisplay(), SDL_GetTicks(), {}};
    if (last.display)
        last.monitors = monitorsOf(last.display);
    return boundsAmong(last.monitors, display, bounds);
}

bool recentDisplayBounds(int display, SDL_Rect* bounds)
{
    // At 499 ms the answer is reused, at 500 it is taken anew. The unsigned subtraction stays
    // right when the tick count wraps.
    if (last.display == nullptr || last.display != sdlDisplay() || SDL_GetTicks() - last.takenAt >= answerLasts)
        return displayBounds(display, bounds);
    return boundsAmong(last.monitors, display, bounds);
}
