#pragma once

// Scripted window system for tests: windows as records, a queue of messages to pump, the
// screen, and the message box. Records every call that changes something.

#include "platform/win32.h"

#include <deque>
#include <string>
#include <vector>

namespace fake
{
struct Window
{
    std::string className;
    std::string title;
    DWORD exStyle = 0;
    DWORD style = 0;
    WNDPROC procedure = nullptr;
    RECT rectangle{}; // outer, screen coordinates
    LONG_PTR extraWord = 0;
    bool visible = false;
    bool iconic = false;
    bool zoomed = false;
    bool destroyed = false;
};

struct MessageBox
{
    std::string caption;
    std::string text;
    UINT type;
};

struct WindowSystem
{
    // Scripted.
    bool createFails = false;  // CreateWindowExA answers null
    RECT frame{0, 0, 0, 0};    // frame widths left, top, right, bottom: client = outer less these
    int screenWidth = 800;
    int screenHeight = 600;
    bool sendsMessages = true; // MoveWindow, ShowWindow and UpdateWindow send as Win32 does
    // What PeekMessageA hands out, front first, with the characters TranslateMessage would add
    // already in place behind their key-downs (the fake TranslateMessage only counts).
    std::deque<MSG> queue;
    int messageBoxResult = IDOK;

    // Recorded.
    std::vector<std::string> calls; // "MoveWindow(0, 0, 320, 200, 1)", "DefWindowProcA(0x100, 27, 1)" ...
    std::vector<WNDCLASSEXA> classes;
    std::deque<std::string> classNames; // copies: a class record's name points at the caller's text
    std::vector<LRESULT> dispatchResults; // what the procedure answered, per DispatchMessageA
    int translations = 0;                 // TranslateMessage calls
    std::vector<MessageBox> boxes;

    std::deque<Window> windows; // a handle is the address of its record
};

// The one scripted window system; resetWindowSystem() puts it back to its defaults.
WindowSystem& windowSystem();
void resetWindowSystem();

// The record of a handle that CreateWindowExA gave; null otherwise.
Window* windowOf(HWND handle);
// Queues a message for PeekMessageA.
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace fake
