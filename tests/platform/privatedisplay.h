#pragma once

// A virtual X display of the test's own (Xvfb 1024x768x24), so that focus and pointer are not
// shared with tests running in parallel. Start it before SDL opens its video subsystem.

#include <sys/types.h>

#include <string>

namespace testsupport
{
class PrivateDisplay
{
public:
    PrivateDisplay(); // sets DISPLAY; throws std::runtime_error when Xvfb does not start
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return mName; }

private:
    pid_t mServer = -1;
    std::string mName;
};

// Runs xdotool with the arguments on the display; true when it succeeded.
bool xdotool(const std::string& arguments);
} // namespace testsupport
