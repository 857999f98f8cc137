#pragma once

// A top-level window of the X display found by its name, as another process made it.

#include <functional>
#include <optional>
#include <string>

namespace testsupport
{
struct NamedWindow
{
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0; // on the screen
    bool focused = false;                    // has the keyboard focus
};

// The mapped top-level window with the name (in any encoding of its bytes), once it shows and the
// condition holds, within the seconds. When the time is up: the window as it is then, or none.
std::optional<NamedWindow> waitForNamedWindow(
    const std::string& name, int seconds,
    const std::function<bool(const NamedWindow&)>& until = [](const NamedWindow&) { return true; });
// True once no mapped top-level window has the name, within the seconds.
bool waitUntilNoWindowNamed(const std::string& name, int seconds);
// Ends the connection of the window's client, so that a window no key closes goes.
void killClientOf(unsigned long window);
} // namespace testsupport
