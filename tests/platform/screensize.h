#pragma once

// Changes the size of the private display's screen as xrandr would, on a connection of its own; the
// screen gets its size back when the object goes. The size can only shrink below the start-up one.

namespace testsupport
{
class ScreenSize
{
public:
    ScreenSize();
    ~ScreenSize();
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

    // One output shows a mode of that size on a screen of that size; false when the server refuses.
    bool set(int width, int height);

private:
    struct Server;
    Server* server;
};
} // namespace testsupport
