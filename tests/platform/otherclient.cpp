/*
 * Acts as a second X client with one window. openWindow() comes first, since takeFocus() and
 * sawButtonRelease() work on that window, while pointer() needs only the connection.
 */
#include "tests/platform/otherclient.h"

#include <stdexcept>

namespace testsupport
{
OtherClient::OtherClient() : mDisplay(XOpenDisplay(nullptr))
{
    if (!mDisplay)
        throw std::runtime_error("Could not connect to the display.");
}

OtherClient::~OtherClient()
{
    if (mWindow)
        XDestroyWindow(mDisplay, mWindow);
    XCloseDisplay(mDisplay);
}

void OtherClient::openWindow(int x, int y, int width, int height)
{
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, 0);
    // Events are selected before the window is mapped, or the MapNotify waited for below could be
    // missed. That wait takes only structure events from the queue and leaves button events for
    // sawButtonRelease().
    XSelectInput(mDisplay, mWindow, StructureNotifyMask | ButtonPressMask | ButtonReleaseMask);
    XMapRaised(mDisplay, mWindow);
    XEvent event;
    do
        XWindowEvent(mDisplay, mWindow, StructureNotifyMask, &event);
    while (event.type != MapNotify);
}

void OtherClient::takeFocus()
{
    // X refuses the focus to a window that is not viewable, which is why openWindow() waits.
    XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
    XSync(mDisplay, False);
}

bool OtherClient::sawButtonRelease()
{
    XEvent event;
    // Presses on the way are discarded. A second release stays queued for the next call.
    while (XCheckWindowEvent(mDisplay, mWindow, ButtonReleaseMask | ButtonPressMask, &event))
        if (event.type == ButtonRelease)
            return true;
    return false;
}

XPoint OtherClient::pointer()
{
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &x, &y, &windowX, &windowY, &mask);
    return {static_cast<short>(x), static_cast<short>(y)};
}
} // namespace testsupport
