#include "platform/sdl/xerrortrap.h"

namespace
{
XErrorTrap* innermost = nullptr;

// Waits for the server to answer every request sent so far, unless it has.
void settle(Display* display)
{
    if (LastKnownRequestProcessed(display) + 1 < NextRequest(display))
        XSync(display, False);
}
} // namespace

XErrorTrap::XErrorTrap(Display* display) : display(display), outer(innermost)
{
    settle(display); // the errors of earlier requests go to the handler before
    firstRequest = NextRequest(display);
    previous = XSetErrorHandler(handle);
    innermost = this;
}

XErrorTrap::~XErrorTrap()
{
    settle(display);
    innermost = outer;
    XSetErrorHandler(previous);
}

int XErrorTrap::error()
{
    settle(display);
    return firstError;
}

int XErrorTrap::handle(Display* display, XErrorEvent* event)
{
    // Errors of other connections, or of requests made before the trap, go where they went before.
    for (XErrorTrap* trap = innermost; trap; trap = trap->outer)
        if (trap->display == display && event->serial >= trap->firstRequest)
        {
            if (trap->firstError == Success)
                trap->firstError = event->error_code;
            return 0;
        }
    XErrorTrap* outermost = innermost;
    while (outermost->outer)
        outermost = outermost->outer;
    return outermost->previous ? outermost->previous(display, event) : 0;
}
