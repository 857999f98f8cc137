#pragma once

// SDL shows its X11 message box from a child process of its own, where the system puts it and
// without the keyboard focus. While one of these lives, a thread looks for the box's window (a
// new top-level window with the caption); once it appears, it is raised and given the keyboard
// focus, and moved to the middle of the display when part of it lies outside. Without the memory
// or a thread for this, the box is left where the system puts it.

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

class BoxPlacement
{
public:
    explicit BoxPlacement(const char* caption) noexcept; // does nothing without an X display
    ~BoxPlacement();
    BoxPlacement(const BoxPlacement&) = delete;
    BoxPlacement& operator=(const BoxPlacement&) = delete;

    // The display the box goes to: SDL's first at its current bounds, else the X screen; empty
    // without a display.
    const SDL_Rect& area() const { return mArea; }

private:
    void look();
    void place(Window box);

    std::string mCaption;
    Display* mDisplay = nullptr;
    XErrorHandler mHandler = nullptr;
    Atom mActiveWindow = None;
    bool mManaged = false; // a window manager runs
    SDL_Rect mArea{0, 0, 0, 0};
    std::set<Window> mEarlier; // boxes with the caption that were there before
    std::atomic<bool> mStop{false};
    std::thread mThread;
};
