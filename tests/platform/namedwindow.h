#pragma once

// Top-level windows of the X display found by their name, as another process made them.

#include <functional>
#include <optional>
#include <string>

struct _XDisplay;

namespace testsupport
{
struct NamedWindow
{
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0; // on the screen
    bool focused = false;                    // has the keyboard focus
};

// A connection of its own to the display of DISPLAY. Beside a message box of the same process,
// make it before the box and end it after: its calls only send requests, whereas opening or
// closing a connection takes Xlib's process-wide lock, on which the child that SDL forks for the
// box would wait for ever if the fork came while another thread held it.
class NamedWindows
{
public:
    NamedWindows(); // throws std::runtime_error when it cannot connect
    ~NamedWindows();
    NamedWindows(const NamedWindows&) = delete;
    NamedWindows& operator=(const NamedWindows&) = delete;

    // The mapped top-level window with the name (in any encoding of its bytes), once it shows and
    // the condition holds, within the seconds. When the time is up: the window as it is then, or none.
    std::optional<NamedWindow> waitFor(
        const std::string& name, int seconds,
        const std::function<bool(const NamedWindow&)>& until = [](const NamedWindow&) { return true; });
    // True once no mapped top-level window has the name, within the seconds.
    bool waitUntilNone(const std::string& name, int seconds);
    // Ends the connection of the window's client, so that a window no key closes goes.
    void killClientOf(unsigned long window);

private:
    _XDisplay* mDisplay;
};
} // namespace testsupport
