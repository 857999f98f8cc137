#pragma once

// Another program on the display: an X connection of its own, which the SDL back end does not
// see. It can open a window, take the focus and watch the pointer.

#include <X11/Xlib.h>

namespace testsupport
{
class OtherClient
{
public:
    OtherClient(); // on the display of DISPLAY; throws std::runtime_error when it cannot connect
    ~OtherClient();
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Maps a window at the rectangle and waits until it is shown.
    void openWindow(int x, int y, int width, int height);
    void takeFocus();
    // True once a button let go over the window has arrived; does not wait.
    bool sawButtonRelease();
    // The pointer's position on the screen.
    XPoint pointer();

private:
    Display* mDisplay = nullptr;
    Window mWindow = 0;
};
} // namespace testsupport
