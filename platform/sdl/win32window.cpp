/*
 * Implements the Win32 window calls on SDL windows. A handle is the SDL window id in the form of a
 * pointer, and one map from id to Window holds the state behind it; nearly all calls begin with
 * find(), so a stale handle fails the lookup and is not dereferenced. A class has to be registered
 * before a window of it can be created. startVideo() brings up SDL on first need and arranges for
 * quitVideo() to run at exit. Minimised, maximised and focus flags are read here as they stand in
 * the map, not asked of SDL.
 */
#include "platform/sdl/displaybounds.h"
#include "platform/sdl/fullscreen.h"
#include "platform/sdl/glcontexts.h"
#include "platform/sdl/rasterthreads.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/windowregistry.h"
#include "platform/shared/windowclass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace sdlwindows
{
namespace
{
// A std::map keeps its elements in place, so a pointer from find() stays good while other windows
// come and go, until its own entry is erased.
std::map<Uint32, Window>& windows()
{
    static std::map<Uint32, Window> live;
    return live;
}

Uint32 idOf(HWND handle)
{
    return static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(handle));
}

struct Borders
{
    int top = 0, left = 0, bottom = 0, right = 0;
};

Borders bordersOf(SDL_Window* window)
{
    Borders b;
    // The query can fail, for example where the driver does not support it; the window then counts
    // as having no borders.
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0)
        b = Borders{};
    return b;
}

// A driver that shows nothing: the game would run where no one can see it.
bool showsNothing(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// At exit, in an order the GL driver survives: contexts, then windows, then SDL with its display
// connection.
void quitVideo()
{
    deleteLiveContexts();
    for (const auto& [id, window] : windows())
        SDL_DestroyWindow(window.sdl);
    windows().clear();
    SDL_Quit();
}
} // namespace

bool startVideo()
{
    static bool noDisplay = false;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // A display that shows nothing is remembered, so the message below is printed once and later
    // calls fail quietly. A failed SDL_InitSubSystem is not remembered and is tried again.
    if (noDisplay)
        return false;
    // Ctrl+C and SIGTERM end the process; a full-screen window gives way when it loses focus; the
    // click that activates a window reaches it, as on the original platform (SDL drops a click that
    // comes within 10 ms of the focus).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    chooseRasterThreads(); // the GL driver loads with the first window
    // The hints and the thread count above have to be in place before this call or the first
    // window makes use of them.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "Could not start the window system: %s\n", SDL_GetError());
        return false;
    }
    // SDL falls back to a driver without a screen when no display opens; one named in
    // SDL_VIDEODRIVER is taken as meant.
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    // With SDL_VIDEODRIVER=dummy the driver was asked for and passes; the same driver without the
    // variable is refused.
    if ((!named || !*named) && showsNothing(driver))
    {
        std::fprintf(stderr,
                     "Could not open a display: SDL started only its video driver \"%s\", which shows nothing. "
                     "Is DISPLAY set? (SDL_VIDEODRIVER=%s asks for that driver on purpose.)\n",
                     driver, driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        noDisplay = true;
        return false;
    }
    windows(); // made first, so that it outlives the handler
    // The static makes the registration happen once, even if the video system is started again
    // later. Exit handlers and static objects are undone in reverse order, which is why the map
    // above has to exist already.
    static const int quitAtExit = std::atexit(quitVideo);
    (void)quitAtExit;
    return true;
}

// The pointer is valid until the window is destroyed; keep the handle, not the pointer, across
// calls that may do that.
Window* find(HWND handle)
{
    auto it = windows().find(idOf(handle));
    return it == windows().end() ? nullptr : &it->second;
}

HWND handleOf(Uint32 windowId)
{
    // The lookup comes first, so an SDL id that is not in the map gives null and not a handle that
    // looks valid.
    return windows().count(windowId) != 0 ? reinterpret_cast<HWND>(static_cast<std::uintptr_t>(windowId)) : nullptr;
}

HWND focusedOrFirst()
{
    // Without a focused window the one with the lowest id is taken, as the map is ordered by id.
    for (const auto& [id, window] : windows())
        if (window.focused)
            return handleOf(id);
    return windows().empty() ? nullptr : handleOf(windows().begin()->first);
}

HWND create(const WNDCLASSEXA& windowClass, DWORD exStyle, LPCSTR title, DWORD style)
{
    if (!startVideo())
        return nullptr;
    // The graphics layer makes its context on this window later: the visual is fixed now.
    SDL_GL_ResetAttributes();
    // SDL reads these attributes when it creates a window, so they have to be set before
    // SDL_CreateWindow. The reset above clears what an earlier caller may have left.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // Created hidden and with a placeholder size of 100 by 100; MoveWindow() and ShowWindow() give
    // it its place and make it visible.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // WS_CAPTION consists of two bits, one of which is WS_BORDER. The comparison demands both, so
    // a window with a plain border still counts as having no caption.
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", 0, 0, 100, 100, flags);
    if (!sdl)
    {
        std::fprintf(stderr, "Could not create the window: %s\n", SDL_GetError());
        return nullptr;
    }
    const Uint32 id = SDL_GetWindowID(sdl);
    windows()[id] = Window{sdl, windowClass.lpfnWndProc};
    return handleOf(id);
}

void destroy(HWND handle)
{
    if (Window* window = find(handle))
    {
        SDL_DestroyWindow(window->sdl);
        windows().erase(idOf(handle));
    }
}

// SDL measures the client area, Win32 the whole frame. A client area of 800 by 600 at (100, 100),
// with a border of 30 above and 4 on the other sides, gives the rectangle 96, 70, 904, 704.
void outerRectangle(SDL_Window* window, RECT* rectangle)
{
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    const Borders b = bordersOf(window);
    *rectangle = RECT{x - b.left, y - b.top, x + w + b.right, y + h + b.bottom};
}

void move(SDL_Window* window, int x, int y, int width, int height)
{
    // The reverse of outerRectangle(): with the same borders, an outer place of (96, 70) and 808
    // by 634 gives a client area of 800 by 600 at (100, 100).
    const Borders b = bordersOf(window);
    const int clientWidth = width - b.left - b.right;
    const int clientHeight = height - b.top - b.bottom;
    // Borders can use up a small outer size; SDL does not accept a width or height below 1.
    const SDL_Rect place{x + b.left, y + b.top, clientWidth > 1 ? clientWidth : 1, clientHeight > 1 ? clientHeight : 1};
    if (keepWindowedPlace(window, place)) // a full-screen window goes there when it leaves full screen
        return;
    SDL_SetWindowPosition(window, place.x, place.y);
    SDL_SetWindowSize(window, place.w, place.h);
}

std::map<std::string, WNDCLASSEXA>& registeredClasses()
{
    static std::map<std::string, WNDCLASSEXA> registered;
    return registered;
}
} // namespace sdlwindows

using sdlwindows::find;

SDL_Window* sdlWindowOf(HWND window)
{
    const sdlwindows::Window* w = find(window);
    return w ? w->sdl : nullptr;
}

WindowState windowStateOf(HWND window)
{
    const sdlwindows::Window* w = find(window);
    return w ? WindowState{w->iconic, w->focused} : WindowState{};
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowclass::isComplete(windowClass))
        return 0;
    auto& classes = sdlwindows::registeredClasses();
    // Registering a name again replaces the earlier class. Windows already made keep the procedure
    // they were created with.
    classes[windowClass->lpszClassName] = *windowClass;
    // At least 1 after the insertion, so it differs from the 0 that reports a failure.
    return static_cast<ATOM>(classes.size());
}

// Position, size, parent, menu, instance and creation parameter are ignored, and the window
// procedure is not called during creation.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int, int, int, int, HWND,
                     HMENU, HINSTANCE, LPVOID)
{
    const auto& classes = sdlwindows::registeredClasses();
    const auto it = className ? classes.find(className) : classes.end();
    if (it == classes.end())
    {
        std::fprintf(stderr, "Could not create the window: the class \"%s\" is not registered\n",
                     className ? className : "");
        return nullptr;
    }
    return sdlwindows::create(it->second, exStyle, windowName, style);
}

BOOL DestroyWindow(HWND window)
{
    sdlwindows::Window* w = find(window);
    if (!w)
        return FALSE;
    // Called directly, not through the queue, and while the handle is still live, so the procedure
    // can use the window one last time. destroy() looks the handle up again, so w is not needed
    // after a call that might itself have removed the window.
    w->procedure(window, WM_DESTROY, 0, 0);
    sdlwindows::destroy(window);
    return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    sdlwindows::Window* w = find(window);
    // One extra word per window is kept, at index 0. The result 0 can mean a failure or a previous
    // value of 0.
    if (!w || index != 0)
        return 0;
    const LONG_PTR previous = w->extraWord;
    w->extraWord = value;
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    const sdlwindows::Window* w = find(window);
    return w && index == 0 ? w->extraWord : 0;
}

BOOL ShowWindow(HWND window, int command)
{
    sdlwindows::Window* w = find(window);
    if (!w)
        return FALSE;
    // Read before the command is carried out, because the result tells whether the window was
    // visible until now.
    const BOOL wasVisible = (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0;
    switch (command)
    {
    case SW_HIDE: SDL_HideWindow(w->sdl); break;
    case SW_SHOWNORMAL:
        SDL_ShowWindow(w->sdl);
        SDL_RestoreWindow(w->sdl);
        // A shown window becomes the active one, as on the original platform.
        SDL_RaiseWindow(w->sdl);
        SDL_SetWindowInputFocus(w->sdl);
        break;
    case SW_MAXIMIZE: SDL_ShowWindow(w->sdl); SDL_MaximizeWindow(w->sdl); break;
    case SW_MINIMIZE: SDL_MinimizeWindow(w->sdl); break;
    case SW_RESTORE: SDL_ShowWindow(w->sdl); SDL_RestoreWindow(w->sdl); break;
    // Other commands change nothing but still return the visibility.
    default: break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND window)
{
    // Paints nothing; WM_PAINT comes from the pump when SDL reports the window shown or exposed.
    return find(window) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text)
{
    sdlwindows::Window* w = find(window);
    if (!w)
        return FALSE;
    SDL_SetWindowTitle(w->sdl, text ? text : "");
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    sdlwindows::Window* w = find(window);
    if (!w)
        return FALSE;
    sdlwindows::move(w->sdl, x, y, width, height);
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rectangle)
{
    const sdlwindows::Window* w = find(window);
    if (!w || !rectangle)
        return FALSE;
    sdlwindows::outerRectangle(w->sdl, rectangle);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rectangle)
{
    const sdlwindows::Window* w = find(window);
    if (!w || !rectangle)
        return FALSE;
    int width = 0, height = 0;
    SDL_GetWindowSize(w->sdl, &width, &height);
    *rectangle = RECT{0, 0, width, height};
    return TRUE;
}

BOOL IsIconic(HWND window)
{
    // The handle is tested first because windowStateOf() describes an unknown handle as minimised,
    // which would make this return TRUE for it.
    return find(window) && windowStateOf(window).minimised ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window)
{
    const sdlwindows::Window* w = find(window);
    return w && w->zoomed ? TRUE : FALSE;
}

int GetSystemMetrics(int index)
{
    // Starts the video system if need be, so the screen size can be asked before there is a
    // window. Other metrics give 0, as does a failure.
    if ((index != SM_CXSCREEN && index != SM_CYSCREEN) || !sdlwindows::startVideo())
        return 0;
    SDL_Rect screen{};
    if (!recentDisplayBounds(0, &screen))
        return 0;
    return index == SM_CXSCREEN ? screen.w : screen.h;
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM)
{
    // No message has a default action here. WM_CLOSE, for one, does not destroy the window unless
    // the window's own procedure does so.
    return 0;
}

BOOL ValidateRect(HWND, const RECT*)
{
    return TRUE;
}
