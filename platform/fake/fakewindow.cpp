/*
 * A Win32 window system in memory, where a window handle is the address of its Window record. A
 * class has to be registered before CreateWindowExA() can find its procedure. Messages reach that
 * procedure by two routes: send() runs it at once inside calls such as MoveWindow(), while post()
 * queues a message for PeekMessageA() and DispatchMessageA(). The state in ws() also logs calls
 * for tests, though queries such as GetClientRect() leave no entry.
 */
#include "platform/fake/fakewindow.h"

#include "platform/fake/fakescript.h"
#include "platform/shared/windowclass.h"

#include <cstdio>

namespace fake
{
WindowSystem& windowSystem()
{
    static WindowSystem state;
    return state;
}

void resetWindowSystem()
{
    windowSystem() = WindowSystem{};
}

// Compares addresses without following the handle, so null or foreign handles simply find nothing.
// Destroyed windows stay in the list but no longer match. Handles rely on the records keeping
// their addresses as windows are added.
Window* windowOf(HWND handle)
{
    for (Window& window : windowSystem().windows)
        if (reinterpret_cast<HWND>(&window) == handle && !window.destroyed)
            return &window;
    return nullptr;
}

// Does not check the window; a message for one that is gone is dropped only at dispatch.
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    windowSystem().queue.push_back(m);
}
} // namespace fake

namespace
{
fake::WindowSystem& ws()
{
    return fake::windowSystem();
}

std::string number(long long value)
{
    return std::to_string(value);
}

// Sends a message straight to the procedure, as Win32 does inside some calls.
void send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    fake::Window* window = fake::windowOf(handle);
    // Tests can turn sendsMessages off to call the window functions without running the procedure.
    if (window && ws().sendsMessages)
        window->procedure(handle, message, wParam, lParam);
}
} // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    // Lends its address as a non-null module handle that stays the same for the whole run.
    static char program;
    return moduleName ? nullptr : reinterpret_cast<HMODULE>(&program);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowclass::isComplete(windowClass))
        return 0;
    ws().calls.push_back(std::string("RegisterClassExA(") + windowClass->lpszClassName + ")");
    ws().classes.push_back(*windowClass);
    // The copied structure still points at the caller's text, so the name is kept as a string of
    // its own, at the same index as its class.
    ws().classNames.emplace_back(windowClass->lpszClassName);
    // The atom is the number of classes so far: the first gets 1, which leaves 0 to mean failure.
    return static_cast<ATOM>(ws().classes.size());
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID)
{
    const std::string name = className ? className : "";
    const std::string title = windowName ? windowName : "";
    ws().calls.push_back("CreateWindowExA(" + fake::hex(exStyle) + ", " + name + ", " + title + ", " + fake::hex(style) +
                         ", " + number(x) + ", " + number(y) + ", " + number(width) + ", " + number(height) + ")");
    const WNDCLASSEXA* windowClass = nullptr;
    // The loop does not stop at a match, so the latest registration of a name wins.
    for (std::size_t i = 0; i < ws().classes.size(); ++i)
        if (name == ws().classNames[i])
            windowClass = &ws().classes[i];
    if (ws().createFails || !windowClass)
        return nullptr;
    // Creation sends no message to the procedure; it first runs when a later call or a dispatch
    // reaches it.
    fake::Window& window = ws().windows.emplace_back();
    window.className = name;
    window.title = title;
    window.exStyle = exStyle;
    window.style = style;
    window.procedure = windowClass->lpfnWndProc;
    // A rectangle holds edges, not sizes: x 10 and width 640 give a right edge of 650.
    window.rectangle = RECT{x, y, x + width, y + height};
    return reinterpret_cast<HWND>(&window);
}

BOOL DestroyWindow(HWND handle)
{
    ws().calls.push_back("DestroyWindow");
    fake::Window* window = fake::windowOf(handle);
    if (!window)
        return FALSE;
    // Sent before the window is marked, since windowOf() rejects destroyed windows and the
    // procedure would neither run nor be able to use its handle.
    send(handle, WM_DESTROY, 0, 0);
    window->destroyed = true;
    return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    // Logs "object" in place of the value, because an address would differ from run to run.
    ws().calls.push_back("SetWindowLongPtrA(" + number(index) + ", " + (value ? "object" : "0") + ")");
    fake::Window* window = fake::windowOf(handle);
    // Only the word at index 0 exists. The answer 0 can mean a failure or a previous value of 0.
    if (!window || index != 0)
        return 0;
    const LONG_PTR previous = window->extraWord;
    window->extraWord = value;
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index)
{
    const fake::Window* window = fake::windowOf(handle);
    return window && index == 0 ? window->extraWord : 0;
}

BOOL ShowWindow(HWND handle, int command)
{
    ws().calls.push_back("ShowWindow(" + number(command) + ")");
    fake::Window* window = fake::windowOf(handle);
    if (!window)
        return FALSE;
    // Read before the change, because the answer tells whether the window was visible earlier.
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    window->visible = command != SW_HIDE;
    WPARAM size = SIZE_RESTORED;
    switch (command)
    {
    case SW_MINIMIZE: window->iconic = true, window->zoomed = false, size = SIZE_MINIMIZED; break;
    case SW_MAXIMIZE: window->iconic = false, window->zoomed = true, size = SIZE_MAXIMIZED; break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: window->iconic = false, window->zoomed = false; break;
    // Other commands, such as SW_HIDE, change visibility alone and send no WM_SIZE.
    default: return wasVisible;
    }
    // Sent after the flags are set, so a handler that asks IsIconic() or IsZoomed() sees the new
    // state. The size argument is 0, so the handler must get the dimensions from GetClientRect().
    send(handle, WM_SIZE, size, 0);
    return wasVisible;
}

BOOL UpdateWindow(HWND handle)
{
    ws().calls.push_back("UpdateWindow");
    const fake::Window* window = fake::windowOf(handle);
    if (!window)
        return FALSE;
    // A visible window is painted on each call, as no record of invalid areas is kept; a hidden
    // one succeeds without a message.
    if (window->visible)
        send(handle, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    ws().calls.push_back(std::string("SetWindowTextA(") + (text ? text : "") + ")");
    fake::Window* window = fake::windowOf(handle);
    if (!window)
        return FALSE;
    window->title = text ? text : "";
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    ws().calls.push_back("MoveWindow(" + number(x) + ", " + number(y) + ", " + number(width) + ", " + number(height) +
                         ", " + number(repaint) + ")");
    fake::Window* window = fake::windowOf(handle);
    if (!window)
        return FALSE;
    // Stored before the two messages so that their handlers read the new position and size.
    window->rectangle = RECT{x, y, x + width, y + height};
    send(handle, WM_MOVE, 0, 0);
    send(handle, WM_SIZE, SIZE_RESTORED, 0);
    return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rectangle)
{
    const fake::Window* window = fake::windowOf(handle);
    if (!window || !rectangle)
        return FALSE;
    *rectangle = window->rectangle;
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rectangle)
{
    const fake::Window* window = fake::windowOf(handle);
    if (!window || !rectangle)
        return FALSE;
    const RECT& r = window->rectangle;
    const RECT& f = ws().frame;
    // The frame is taken off both sides: a window 656 wide with borders of 8 and 8 leaves 640.
    // Below, a window smaller than its frame gives 0 instead of a negative size.
    const LONG width = r.right - r.left - f.left - f.right;
    const LONG height = r.bottom - r.top - f.top - f.bottom;
    *rectangle = RECT{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
    return TRUE;
}

BOOL IsIconic(HWND handle)
{
    const fake::Window* window = fake::windowOf(handle);
    return window && window->iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle)
{
    const fake::Window* window = fake::windowOf(handle);
    return window && window->zoomed ? TRUE : FALSE;
}

int GetSystemMetrics(int index)
{
    return index == SM_CXSCREEN ? ws().screenWidth : index == SM_CYSCREEN ? ws().screenHeight : 0;
}

LRESULT DefWindowProcA(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    ws().calls.push_back("DefWindowProcA(" + fake::hex(message) + ", " + number(static_cast<long long>(wParam)) + ", " +
                         number(lParam) + ")");
    return 0;
}

BOOL ValidateRect(HWND, const RECT* rectangle)
{
    ws().calls.push_back(rectangle ? "ValidateRect(rectangle)" : "ValidateRect(NULL)");
    return TRUE;
}

BOOL PeekMessageA(MSG* message, HWND, UINT, UINT, UINT removeFlags)
{
    // Never waits, and ignores the window and message filters: the front of the queue is what
    // every caller gets.
    if (!message || ws().queue.empty())
        return FALSE;
    *message = ws().queue.front();
    // Without PM_REMOVE the message stays in front and the next call returns it again.
    if (removeFlags & PM_REMOVE)
        ws().queue.pop_front();
    return TRUE;
}

BOOL TranslateMessage(const MSG*)
{
    ++ws().translations;
    // Counts the call but posts no character message; a test that needs one must post it itself.
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    // Looked up at dispatch time, so a message whose window was destroyed while it was queued
    // gives 0 and runs nothing.
    const fake::Window* window = message ? fake::windowOf(message->hwnd) : nullptr;
    const LRESULT result =
        window ? window->procedure(message->hwnd, message->message, message->wParam, message->lParam) : 0;
    // Recorded even if no procedure ran, so the results line up one to one with the dispatch
    // calls.
    ws().dispatchResults.push_back(result);
    return result;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    // Never blocks; the text also goes to standard error, where a death test can read it.
    ws().boxes.push_back({caption ? caption : "", text ? text : "", type});
    // Written before the scripted answer is returned, with null texts replaced because printing a
    // null string is undefined.
    std::fprintf(stderr, "%s\n%s\n", caption ? caption : "", text ? text : "");
    return ws().messageBoxResult;
}
