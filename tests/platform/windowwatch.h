#pragma once

// A second X client that sees every move and resize the server makes of a window.

#include "platform/win32.h"

#include <string>
#include <vector>

namespace testsupport
{
class WindowWatch
{
public:
    explicit WindowWatch(HWND window);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool watching() const;
    // The places ("x,y widthxheight") the window took since the last call, once the server has
    // carried out what the window's own client asked so far.
    std::vector<std::string> changes();

private:
    struct Client;
    Client* client;
};
} // namespace testsupport
