#include "tests/platform/namedwindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace testsupport
{
namespace
{
// Looks only at direct children of the root window and takes the first viewable one whose name
// matches byte for byte. An unmapped window with the same name is passed over and the search goes
// on.
std::optional<NamedWindow> find(Display* display, const std::string& name)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<NamedWindow> found;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        XTextProperty text{};
        XWindowAttributes attributes;
        if (!XGetTextProperty(display, children[i], &text, XA_WM_NAME) || !text.value)
            continue;
        const bool named = std::string(reinterpret_cast<const char*>(text.value), text.nitems) == name;
        XFree(text.value);
        if (named && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
        {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            // Focus counts only when this very window has it, not one of its children.
            found = NamedWindow{children[i], attributes.x, attributes.y, attributes.width, attributes.height,
                                focus == children[i]};
        }
    }
    if (children)
        XFree(children);
    return found;
}
} // namespace

NamedWindows::NamedWindows() : mDisplay(XOpenDisplay(nullptr))
{
    if (!mDisplay)
        throw std::runtime_error("Could not connect to the display.");
}

NamedWindows::~NamedWindows()
{
    XCloseDisplay(mDisplay);
}

std::optional<NamedWindow> NamedWindows::waitFor(const std::string& name, int seconds,
                                                 const std::function<bool(const NamedWindow&)>& until)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::optional<NamedWindow> found;
    while (!((found = find(mDisplay, name)) && until(*found)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return found;
}

bool NamedWindows::waitUntilNone(const std::string& name, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool gone = false;
    while (!(gone = !find(mDisplay, name)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return gone;
}

void NamedWindows::killClientOf(unsigned long window)
{
    XKillClient(mDisplay, window);
    XSync(mDisplay, False);
}
} // namespace testsupport
