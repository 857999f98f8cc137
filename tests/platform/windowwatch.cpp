/*
 * Watches a window over its own connection to the X server, so it sees the places the server gave
 * the window. If the window has no X window or no connection opens, display stays null and the
 * other methods then do nothing or report nothing.
 */
#include "tests/platform/windowwatch.h"

#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/xplacement.h"

#include <X11/Xlib.h>

namespace testsupport
{
struct WindowWatch::Client
{
    Display* owner = nullptr; // the window's own connection
    Display* display = nullptr;
    Window window = 0;
};

WindowWatch::WindowWatch(HWND window) : client(new Client)
{
    SDL_Window* sdl = sdlWindowOf(window);
    if (!sdl || !xWindowOf(sdl, &client->owner, &client->window))
        return;
    client->display = XOpenDisplay(nullptr);
    if (!client->display)
        return;
    XSelectInput(client->display, client->window, StructureNotifyMask);
    // Waits until the server has the event selection; a move right after construction could
    // otherwise go unseen.
    XSync(client->display, False);
}

WindowWatch::~WindowWatch()
{
    if (client->display)
        XCloseDisplay(client->display);
    delete client;
}

bool WindowWatch::watching() const
{
    return client->display != nullptr;
}

std::vector<std::string> WindowWatch::changes()
{
    std::vector<std::string> places;
    if (!client->display)
        return places;
    // The owner's requests must be carried out first, so that the second sync can bring in the
    // events they caused.
    XSync(client->owner, False);
    XSync(client->display, False);
    while (XPending(client->display))
    {
        XEvent event;
        XNextEvent(client->display, &event);
        if (event.type == ConfigureNotify)
            places.push_back(std::to_string(event.xconfigure.x) + "," + std::to_string(event.xconfigure.y) + " " +
                             std::to_string(event.xconfigure.width) + "x" + std::to_string(event.xconfigure.height));
    }
    return places;
}
} // namespace testsupport
