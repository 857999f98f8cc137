/*
 * Wraps a native window and turns its messages into calls on a KORMessageHandler. The constructor
 * stores the object's address in the window's extra bytes, where windowProcedure looks it up; the
 * destructor clears it again. Messages without an object or a handler, and those the handler does
 * not accept, go to DefWindowProcA. Placement and state are read from the window system on each
 * query, while the title is kept in the object. Queued messages arrive only when pumpMessages
 * runs.
 */
#include "core/guialwindow.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace
{
// A RECT's right and bottom edges are exclusive, so left 10 and right 110 give a width of 100.
KORRectangle rectangleOf(const RECT& r)
{
    return KORRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A repeated key or character message calls the handler once per repeat; the last answer counts.
template <class Call>
bool repeat(LPARAM lParam, Call call)
{
    // The repeat count is the low word of lParam. A count of 0 makes no call and leaves the
    // message unhandled.
    bool handled = false;
    for (WORD count = LOWORD(static_cast<std::uintptr_t>(lParam)); count > 0; --count)
        handled = call();
    return handled;
}
} // namespace

GUIALWindow::GUIALWindow(KORMessageHandler* handler, const char* title, int flags, const KORRectangle& rectangle)
    : KORWindowBase(handler), mTitle(title ? title : ""), mWindowHandle(NULL)
{
    // Makes sure at least one of the two topmost flags is set. If both are given, the topmost one
    // decides the extended style below.
    if (!(flags & WINDOW_STYLE_TOPMOST) && !(flags & WINDOW_STYLE_NOT_TOPMOST))
        flags |= WINDOW_STYLE_NOT_TOPMOST;

    // One class per window object, named after the module and the object.
    const HINSTANCE instance = GetModuleHandleA(NULL);
    // Large enough for the longest name: 12 characters of prefix, two numbers of up to 20
    // characters, a comma, a bracket and the terminator make 55.
    char className[64];
    std::snprintf(className, sizeof className, "GUIALWINDOW(%" PRIdPTR ",%" PRIdPTR ")",
                  reinterpret_cast<std::intptr_t>(instance), reinterpret_cast<std::intptr_t>(this));
    WNDCLASSEX windowClass;
    windowClass.cbSize = sizeof(WNDCLASSEX);
    // Without CS_DBLCLKS the window would get no double-click messages, and those handler calls
    // would never come.
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.cbClsExtra = 0;
    // Room for the one pointer that is written at offset 0 once the window exists.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(NULL, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    // Win32 takes a system colour as a class brush in the form of its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_MENU + 1));
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = className;
    windowClass.hIconSm = NULL;
    RegisterClassExA(&windowClass);

    const DWORD exStyle = (flags & WINDOW_STYLE_TOPMOST) ? WS_EX_TOPMOST : 0;
    // Adding works like a bitwise or here, because the styles share no bits and each is added at
    // most once.
    DWORD style = 0;
    if (flags & WINDOW_STYLE_MINIMIZE_BOX)
        style += WS_MINIMIZEBOX;
    if (flags & WINDOW_STYLE_MAXIMIZE_BOX)
        style += WS_MAXIMIZEBOX;
    if (flags & WINDOW_STYLE_RESIZABLE)
        style += WS_THICKFRAME;
    style += (flags & WINDOW_STYLE_SYSTEM_MENU) ? WS_SYSMENU : WS_POPUP;
    if (flags & WINDOW_STYLE_CAPTION)
        style += WS_CAPTION;

    // The object is attached only after creation and placement, so messages sent during those
    // calls get default handling. ShowWindow and UpdateWindow follow the attachment, so the
    // handler can already be called before the constructor returns.
    mWindowHandle = CreateWindowExA(exStyle, className, mTitle.c_str(), style, 0, 0, 100, 100, NULL, NULL, instance, NULL);
    MoveWindow(mWindowHandle, rectangle.left(), rectangle.top(), rectangle.width(), rectangle.height(), TRUE);
    SetWindowLongPtrA(mWindowHandle, 0, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(mWindowHandle, SW_SHOWNORMAL);
    UpdateWindow(mWindowHandle);
}

GUIALWindow::~GUIALWindow()
{
    // The native window can outlive the object; with the slot at zero, windowProcedure no longer
    // follows a pointer to it.
    SetWindowLongPtrA(mWindowHandle, 0, 0);
}

void GUIALWindow::setTitle(const char* title)
{
    mTitle = title ? title : "";
    SetWindowTextA(mWindowHandle, mTitle.c_str());
}

void GUIALWindow::setPosition(const KORPoint& position)
{
    RECT r;
    GetWindowRect(mWindowHandle, &r);
    MoveWindow(mWindowHandle, position.x(), position.y(), r.right - r.left, r.bottom - r.top, TRUE);
}

void GUIALWindow::setSize(const KORPoint& size)
{
    RECT r;
    GetWindowRect(mWindowHandle, &r);
    MoveWindow(mWindowHandle, r.left, r.top, size.x(), size.y(), TRUE);
}

void GUIALWindow::setRectangle(const KORRectangle& rectangle)
{
    MoveWindow(mWindowHandle, rectangle.left(), rectangle.top(), rectangle.width(), rectangle.height(), TRUE);
}

void GUIALWindow::setState(int state)
{
    switch (state)
    {
    case WINDOW_STATE_MINIMIZED: ShowWindow(mWindowHandle, SW_MINIMIZE); break;
    case WINDOW_STATE_NORMAL: ShowWindow(mWindowHandle, SW_RESTORE); break;
    case WINDOW_STATE_MAXIMIZED: ShowWindow(mWindowHandle, SW_MAXIMIZE); break;
    case WINDOW_STATE_FULL_SCREEN:
        // Full screen is only a placement over the primary screen, with the style left alone.
        // state() recognizes it by the same rectangle.
        MoveWindow(mWindowHandle, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
        break;
    default: break;
    }
}

const char* GUIALWindow::title() const
{
    // The pointer leads into mTitle, so it holds only until the next setTitle or the end of the
    // object.
    return mTitle.c_str();
}

KORPoint GUIALWindow::position() const
{
    const KORRectangle r = rectangle();
    return KORPoint(r.left(), r.top());
}

KORPoint GUIALWindow::size() const
{
    const KORRectangle r = rectangle();
    return KORPoint(r.width(), r.height());
}

KORRectangle GUIALWindow::rectangle() const
{
    RECT r{};
    GetWindowRect(mWindowHandle, &r);
    return rectangleOf(r);
}

int GUIALWindow::state() const
{
    RECT r{};
    GetWindowRect(mWindowHandle, &r);
    // Tested first, so a window that exactly covers the screen counts as full screen even if it is
    // also maximized.
    if (r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) && r.bottom == GetSystemMetrics(SM_CYSCREEN))
        return WINDOW_STATE_FULL_SCREEN;
    if (IsZoomed(mWindowHandle))
        return WINDOW_STATE_MAXIMIZED;
    if (IsIconic(mWindowHandle))
        return WINDOW_STATE_MINIMIZED;
    return WINDOW_STATE_NORMAL;
}

KORPoint GUIALWindow::clientPosition() const
{
    const KORRectangle r = clientRectangle();
    return KORPoint(r.left(), r.top());
}

KORPoint GUIALWindow::clientSize() const
{
    const KORRectangle r = clientRectangle();
    return KORPoint(r.width(), r.height());
}

KORRectangle GUIALWindow::clientRectangle() const
{
    RECT r{};
    // Win32 gives this rectangle in client coordinates, with left and top at 0, so clientPosition
    // yields (0, 0) and not a place on the screen.
    GetClientRect(mWindowHandle, &r);
    return rectangleOf(r);
}

HWND GUIALWindow::handle() const
{
    return mWindowHandle;
}

LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until the constructor attaches the object, and again after the destructor has run.
    GUIALWindow* object = reinterpret_cast<GUIALWindow*>(GetWindowLongPtrA(hwnd, 0));
    if (!object)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    KORMessageHandler* handler = object->messageHandler();
    if (!handler)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    KORWindow& window = *object;

    bool handled = false;
    switch (message)
    {
    case WM_ACTIVATE:
    {
        const WORD activation = LOWORD(wParam);
        handled = (activation == WA_ACTIVE || activation == WA_CLICKACTIVE) ? handler->onActivate(window)
                                                                              : handler->onDeactivate(window);
        break;
    }
    case WM_ACTIVATEAPP: handled = wParam ? handler->onActivateApp(window) : handler->onDeactivateApp(window); break;
    case WM_CHAR:
        handled = repeat(lParam, [&] { return handler->onCharacter(window, static_cast<char>(wParam)); });
        break;
    case WM_DESTROY: handled = handler->onDestroy(window); break;
    case WM_KEYDOWN:
    // System keys, such as those pressed with Alt, share the path of ordinary keys. If the handler
    // declines one, DefWindowProcA still gives it its usual system meaning.
    case WM_SYSKEYDOWN:
        handled = repeat(lParam, [&] { return handler->onKeyDown(window, translateVirtualKey(wParam)); });
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        handled = repeat(lParam, [&] { return handler->onKeyUp(window, translateVirtualKey(wParam)); });
        break;
    case WM_LBUTTONDBLCLK: handled = handler->onLeftButtonDoubleClick(window); break;
    case WM_LBUTTONDOWN: handled = handler->onLeftButtonDown(window); break;
    case WM_LBUTTONUP: handled = handler->onLeftButtonUp(window); break;
    case WM_MBUTTONDBLCLK: handled = handler->onMiddleButtonDoubleClick(window); break;
    case WM_MBUTTONDOWN: handled = handler->onMiddleButtonDown(window); break;
    case WM_MBUTTONUP: handled = handler->onMiddleButtonUp(window); break;
    case WM_MOUSEMOVE:
    {
        const std::uintptr_t words = static_cast<std::uintptr_t>(lParam);
        handled = handler->onMouseMove(window, KORPoint(LOWORD(words), HIWORD(words)));
        break;
    }
    // Passes the outer window's position, whereas the message itself carries that of the client
    // area. WM_SIZE below likewise passes the outer size.
    case WM_MOVE: handled = handler->onMove(window, window.position()); break;
    case WM_PAINT:
        handled = handler->onPaint(window);
        // A handled paint skips DefWindowProcA, which would otherwise validate the window; without
        // this call Windows would keep sending WM_PAINT.
        if (handled)
            ValidateRect(hwnd, NULL);
        break;
    case WM_RBUTTONDBLCLK: handled = handler->onRightButtonDoubleClick(window); break;
    case WM_RBUTTONDOWN: handled = handler->onRightButtonDown(window); break;
    case WM_RBUTTONUP: handled = handler->onRightButtonUp(window); break;
    case WM_SIZE: handled = handler->onSize(window, window.size()); break;
    default: break;
    }
    return handled ? 0 : DefWindowProcA(hwnd, message, wParam, lParam);
}

KORKeyID translateVirtualKey(WPARAM virtualKey)
{
    // Each row maps a run of consecutive key codes to consecutive IDs starting at key: 'C' is 2
    // past 'A' and gives 29 + 2 = 31. The ID ranges adjoin, with 'A' to 'Z' ending at 54 and the
    // number pad starting at 55, so lengthening a row would collide with the next.
    const struct
    {
        WPARAM first;
        WPARAM last;
        KORKeyID key;
    } ranges[] = {
        {VK_BACK, VK_BACK, 2},       {VK_TAB, VK_TAB, 3},         {VK_RETURN, VK_RETURN, 4},
        {VK_SHIFT, VK_SHIFT, 5},     {VK_CONTROL, VK_CONTROL, 6}, {VK_MENU, VK_MENU, 7},
        {VK_ESCAPE, VK_ESCAPE, 8},   {VK_SPACE, VK_SPACE, 9},     {VK_PRIOR, VK_HOME, 10},
        {VK_LEFT, VK_DOWN, 14},      {VK_DELETE, VK_DELETE, 18},  {'0', '9', 19},
        {'A', 'Z', 29},              {VK_NUMPAD0, VK_NUMPAD9, 55}, {VK_MULTIPLY, VK_MULTIPLY, 65},
        {VK_ADD, VK_ADD, 66},        {VK_SUBTRACT, VK_SUBTRACT, 67}, {VK_DIVIDE, VK_DIVIDE, 68},
        {VK_F1, VK_F12, 69},
    };
    for (const auto& range : ranges)
        if (range.first <= virtualKey && virtualKey <= range.last)
            return range.key + static_cast<KORKeyID>(virtualKey - range.first);
    return KEY_UNKNOWN;
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
    {
        // Posts a character message for a key press that has one; this same loop then picks it up,
        // and it reaches onCharacter.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
