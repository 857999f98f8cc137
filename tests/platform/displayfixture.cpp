/*
 * Opens real windows on a private display and pumps their messages for the tests. The display
 * lives as long as the test suite, while a window lives for one test. The window procedure,
 * record, adds each message to a static list and passes it on; pumpUntil dispatches what is
 * queued, and received and keyMessages search the list. TearDown destroys the window and empties
 * the list.
 */
#include "tests/platform/displayfixture.h"

#include "platform/sdl/sdlwindow.h"

#include <SDL.h>

#include <algorithm>

namespace testsupport
{
void PrintTo(const Message& m, std::ostream* out)
{
    *out << "{0x" << std::hex << m.message << std::dec << ", " << m.wParam << ", " << m.lParam << "}";
}

// Static because record is a plain callback without an object to write to.
std::vector<Message> DisplayTest::messages;
PrivateDisplay* DisplayTest::display = nullptr;

void DisplayTest::SetUpTestSuite()
{
    display = new PrivateDisplay;
}

void DisplayTest::TearDownTestSuite()
{
    // SDL lets go of the server before it ends.
    SDL_Quit();
    delete display;
    display = nullptr;
}

void DisplayTest::TearDown()
{
    if (window)
        DestroyWindow(window);
    window = nullptr;
    // Cleared last, so that messages sent during the destruction do not reach the next test.
    messages.clear();
}

LRESULT CALLBACK DisplayTest::record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    messages.push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND DisplayTest::openWindow(const char* title, int x, int y, int width, int height)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = record;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TESTWINDOW";
    RegisterClassExA(&windowClass);
    HWND handle = CreateWindowExA(WS_EX_TOPMOST, "TESTWINDOW", title, WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!handle)
        return nullptr;
    MoveWindow(handle, x, y, width, height, TRUE);
    ShowWindow(handle, SW_SHOWNORMAL);
    UpdateWindow(handle);
    // Waits up to 5 s for the activation to reach record, then returns the handle either way. The
    // caller stores it in window so that TearDown destroys it.
    pumpUntil([] { return received(WM_ACTIVATE); });
    return handle;
}

bool DisplayTest::pumpUntil(const std::function<bool()>& condition)
{
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // is 32.
    for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 5000; SDL_Delay(5))
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Tested after the queue is drained, so the condition sees the effect of everything that
        // was waiting.
        if (condition())
            return true;
    }
    return false;
}

namespace
{
void pushWindowEvent(HWND window, SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // SDL events name their window by ID, so the handle is first mapped to its SDL window.
    event.window.windowID = SDL_GetWindowID(sdlWindowOf(window));
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
}
} // namespace

bool DisplayTest::minimise(HWND window)
{
    ShowWindow(window, SW_MINIMIZE);
    pushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    return pumpUntil([window] { return IsIconic(window) != FALSE; });
}

bool DisplayTest::restore(HWND window)
{
    pushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    ShowWindow(window, SW_RESTORE);
    return pumpUntil([window] { return IsIconic(window) == FALSE; });
}

bool DisplayTest::received(UINT message)
{
    return std::any_of(messages.begin(), messages.end(), [message](const Message& m) { return m.message == message; });
}

std::vector<Message> DisplayTest::keyMessages()
{
    std::vector<Message> keys;
    // The range runs from 0x100 to 0x105 and so takes in WM_CHAR, but WM_SYSCHAR, 0x106, lies
    // outside it.
    for (const Message& m : messages)
        if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP)
            keys.push_back(m);
    return keys;
}
} // namespace testsupport
