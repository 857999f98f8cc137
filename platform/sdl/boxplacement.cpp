#include "platform/sdl/boxplacement.h"

#include "platform/sdl/displaybounds.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

namespace
{
// A window that goes while it is looked at is no failure.
int ignore(Display*, XErrorEvent*)
{
    return 0;
}

// The bytes of the window's name, in whatever encoding it was set (SDL sets UTF-8).
std::string nameOf(Display* display, Window window)
{
    XTextProperty name{};
    if (!XGetTextProperty(display, window, &name, XA_WM_NAME) || !name.value)
        return {};
    std::string text(reinterpret_cast<const char*>(name.value), name.nitems);
    XFree(name.value);
    return text;
}

// Calls visit for each window with the name among the top-level windows and, under a window
// manager, the ones in its frames, until visit answers true; true then.
bool visitNamed(Display* display, Window parent, int depth, const std::string& name,
                const std::function<bool(Window)>& visit)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return false;
    bool done = false;
    for (unsigned i = 0; i < count && !done; ++i)
        done = (nameOf(display, children[i]) == name && visit(children[i])) ||
               (depth > 1 && visitNamed(display, children[i], depth - 1, name, visit));
    if (children)
        XFree(children);
    return done;
}

constexpr int DEPTH = 2;

// SDL's first display at its current bounds, else the X screen; the screen too when no memory is
// left to ask.
SDL_Rect areaOf(Display* display) noexcept
{
    const int screen = DefaultScreen(display);
    SDL_Rect area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    try
    {
        SDL_Rect first;
        if (SDL_WasInit(SDL_INIT_VIDEO) && displayBounds(0, &first))
            area = first;
    }
    catch (const std::exception&)
    {
    }
    return area;
}
} // namespace

BoxPlacement::BoxPlacement(const char* caption) noexcept
{
    // Everything that takes Xlib's process-wide lock happens here, before SDL forks its child.
    mDisplay = XOpenDisplay(nullptr);
    if (!mDisplay)
        return;
    mArea = areaOf(mDisplay);
    mHandler = XSetErrorHandler(ignore);
    mActiveWindow = XInternAtom(mDisplay, "_NET_ACTIVE_WINDOW", False);
    const Atom check = XInternAtom(mDisplay, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (check != None &&
        XGetWindowProperty(mDisplay, DefaultRootWindow(mDisplay), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &left, &data) == Success)
    {
        mManaged = items == 1;
        XFree(data);
    }
    try
    {
        mCaption = caption;
        visitNamed(mDisplay, DefaultRootWindow(mDisplay), DEPTH, mCaption, [this](Window box) {
            mEarlier.insert(box);
            return false;
        });
        mThread = std::thread([this] { look(); });
    }
    catch (const std::exception&)
    {
        // No memory or no thread: the box shows where the system puts it.
    }
}

BoxPlacement::~BoxPlacement()
{
    if (!mDisplay)
        return;
    if (mThread.joinable())
    {
        mStop = true;
        mThread.join();
    }
    XSync(mDisplay, False);
    XSetErrorHandler(mHandler);
    XCloseDisplay(mDisplay);
}

void BoxPlacement::look()
{
    const auto placeNew = [this](Window box) {
        XWindowAttributes attributes;
        if (mEarlier.count(box) != 0 || !XGetWindowAttributes(mDisplay, box, &attributes) ||
            attributes.map_state != IsViewable)
            return false;
        place(box);
        return true;
    };
    try
    {
        while (!mStop && !visitNamed(mDisplay, DefaultRootWindow(mDisplay), DEPTH, mCaption, placeNew))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    catch (const std::exception&)
    {
        // A name that could not be read for want of memory ends the look: the box stays as it is.
    }
}

void BoxPlacement::place(Window box)
{
    // Moved only when part of it is off the display: the window beneath, which no longer draws,
    // keeps the picture of the box where it was.
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(mDisplay, box, &attributes) ||
        !XTranslateCoordinates(mDisplay, box, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child))
        return;
    if (x < mArea.x || y < mArea.y || x + attributes.width > mArea.x + mArea.w ||
        y + attributes.height > mArea.y + mArea.h)
        XMoveWindow(mDisplay, box, mArea.x + std::max(0, (mArea.w - attributes.width) / 2),
                    mArea.y + std::max(0, (mArea.h - attributes.height) / 2));
    XRaiseWindow(mDisplay, box);
    XSetInputFocus(mDisplay, box, RevertToParent, CurrentTime);
    if (mManaged)
    {
        // Asked of the window manager as well, which may keep the focus elsewhere otherwise.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = box;
        event.xclient.message_type = mActiveWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1; // from an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
    XSync(mDisplay, False);
}
