#pragma once

// Keeps the X errors of the requests made on one connection while it lives, where the handler in place
// (Xlib's own ends the process) would see them; the handler before it is put back at the end.

#include <X11/Xlib.h>

class XErrorTrap
{
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the answers to the requests so far: the code of the first error, or Success.
    int error();

private:
    static int handle(Display* display, XErrorEvent* event);

    Display* const display;
    XErrorTrap* const outer; // the trap this one is inside, if any
    unsigned long firstRequest = 0;
    int firstError = Success;
    int (*previous)(Display*, XErrorEvent*) = nullptr;
};
