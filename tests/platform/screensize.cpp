/*
 * Resizes the X screen through RandR and puts the first size back on destruction. The constructor
 * notes the size, set() finds or creates a fitting mode and switches to it, and the destructor
 * calls set() once more before it closes the connection. Without a display the object does nothing
 * and set() returns false.
 */
#include "tests/platform/screensize.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <string>

namespace testsupport
{
// Defined here so that the header needs no X11 includes.
struct ScreenSize::Server
{
    Display* display = nullptr;
    Window root = 0;
    int width = 0, height = 0; // at the start
};

ScreenSize::ScreenSize() : server(new Server)
{
    server->display = XOpenDisplay(nullptr);
    if (!server->display)
        return;
    server->root = DefaultRootWindow(server->display);
    server->width = DisplayWidth(server->display, DefaultScreen(server->display));
    server->height = DisplayHeight(server->display, DefaultScreen(server->display));
}

ScreenSize::~ScreenSize()
{
    if (server->display)
    {
        set(server->width, server->height);
        XCloseDisplay(server->display);
    }
    delete server;
}

bool ScreenSize::set(int width, int height)
{
    Display* display = server->display;
    if (!display)
        return false;
    XRRScreenResources* resources = XRRGetScreenResources(display, server->root);
    if (!resources || resources->ncrtc < 1 || resources->noutput < 1)
        return false;
    RRMode mode = 0;
    // The modes are fetched anew in each call, so one created by an earlier call is found here and
    // not created twice.
    for (int i = 0; i < resources->nmode; ++i)
        if (static_cast<int>(resources->modes[i].width) == width && static_cast<int>(resources->modes[i].height) == height)
            mode = resources->modes[i].id;
    if (mode == 0)
    {
        std::string name = std::to_string(width) + "x" + std::to_string(height);
        XRRModeInfo info{};
        info.width = static_cast<unsigned>(width);
        info.height = static_cast<unsigned>(height);
        info.hTotal = info.width;
        info.vTotal = info.height;
        // The totals equal the visible size, without blanking, so this clock means 60 frames a
        // second: 800x600 gives 28800000.
        info.dotClock = 60ul * info.hTotal * info.vTotal;
        info.name = name.data();
        info.nameLength = static_cast<unsigned>(name.size());
        mode = XRRCreateMode(display, server->root, &info);
        XRRAddOutputMode(display, resources->outputs[0], mode);
    }
    // The output's CRTC leaves the screen while the screen takes the new size.
    XGrabServer(display);
    // RandR refuses a screen size that does not hold every active CRTC, so shrinking needs it off
    // first. The grab keeps other clients from acting on the state in between.
    Status status = XRRSetCrtcConfig(display, resources, resources->crtcs[0], CurrentTime, 0, 0, None, RR_Rotate_0,
                                     nullptr, 0);
    // The last two sizes are millimetres at 96 dots an inch: 1024 * 254 / 960 is 270.
    XRRSetScreenSize(display, server->root, width, height, width * 254 / 960, height * 254 / 960);
    if (status == RRSetConfigSuccess)
        status = XRRSetCrtcConfig(display, resources, resources->crtcs[0], CurrentTime, 0, 0, mode, RR_Rotate_0,
                                  resources->outputs, 1);
    XUngrabServer(display);
    XSync(display, False);
    XRRFreeScreenResources(resources);
    XWindowAttributes root{};
    // XRRSetScreenSize returns no result, so the size of the root window is read back to learn
    // whether it took effect.
    XGetWindowAttributes(display, server->root, &root);
    return status == RRSetConfigSuccess && root.width == width && root.height == height;
}
} // namespace testsupport
