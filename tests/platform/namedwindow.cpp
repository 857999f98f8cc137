/*
 * Looks for windows by name over a fresh X connection per call, so it also sees windows of other
 * processes. The two waiting functions poll find() every 20 milliseconds until it gives the wanted
 * answer or the time is up. The id of a window found this way can be passed to killClientOf().
 */
#include "tests/platform/namedwindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <thread>

namespace testsupport
{
namespace
{
using Connection = std::unique_ptr<Display, int (*)(Display*)>;

// The connection closes itself on every return; the pointer is null when the display cannot be
// opened.
Connection connect()
{
    return Connection(XOpenDisplay(nullptr), XCloseDisplay);
}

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

std::optional<NamedWindow> waitForNamedWindow(const std::string& name, int seconds,
                                              const std::function<bool(const NamedWindow&)>& until)
{
    const Connection display = connect();
    if (!display)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::optional<NamedWindow> found;
    // Looks at least once, even with 0 seconds. The last result stays in found, so on a timeout
    // the caller may get a window that does not meet the condition.
    while (!((found = find(display.get(), name)) && until(*found)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return found;
}

// Without a display there can be no window, so that counts as gone.
bool waitUntilNoWindowNamed(const std::string& name, int seconds)
{
    const Connection display = connect();
    if (!display)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool gone = false;
    while (!(gone = !find(display.get(), name)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return gone;
}

void killClientOf(unsigned long window)
{
    if (const Connection display = connect())
    {
        XKillClient(display.get(), window);
        // Waits until the server has handled the request.
        XSync(display.get(), False);
    }
}
} // namespace testsupport
