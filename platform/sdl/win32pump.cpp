/*
 * Turns SDL events into Win32 messages and hands them out through the usual peek, translate and
 * dispatch calls. PeekMessageA() takes SDL events one at a time; translate() records each in the
 * input snapshot and posts the matching messages to one shared queue. Control characters travel
 * inside their key-down message until TranslateMessage() makes a WM_CHAR of them, while typed text
 * is posted as WM_CHAR directly. DispatchMessageA() then calls the window's procedure.
 */
#include "platform/sdl/inputsnapshot.h"
#include "platform/sdl/keytables.h"
#include "platform/sdl/windowregistry.h"

#include <algorithm>
#include <deque>

namespace
{
std::deque<MSG>& queue()
{
    static std::deque<MSG> messages;
    return messages;
}

// The character stays with the message for TranslateMessage(); 0 means that the key makes none.
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WPARAM character = 0)
{
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = SDL_GetTicks();
    m.translatedCharacter = character;
    queue().push_back(m);
}

// Events without a window (pushed by tests, for example) belong to the focused window.
HWND windowOf(Uint32 windowId)
{
    // An id that names no live window falls back in the same way as id 0. The result is null when
    // there is no window at all.
    HWND window = windowId != 0 ? sdlwindows::handleOf(windowId) : nullptr;
    return window ? window : sdlwindows::focusedOrFirst();
}

LPARAM keyParameter(const SDL_KeyboardEvent& key)
{
    // Repeat count 1; bits 16-24 the scancode and the extended flag; 29 Alt; 30 previous
    // state; 31 released.
    const BYTE dik = sdlkeys::dikCode(key.keysym.scancode);
    // DirectInput codes carry the extended flag in bit 7, which moves to bit 24. The up arrow,
    // 0xC8, gives 0x48 << 16 and 1 << 24, together with the repeat count 0x01480001.
    std::uint32_t bits = 1u | (dik & 0x7Fu) << 16 | (dik & 0x80u) << 17;
    if (key.keysym.mod & KMOD_ALT)
        bits |= 1u << 29;
    // Sets bits 30 and 31 together, since a key being released was down before.
    if (key.type == SDL_KEYUP)
        bits |= 3u << 30;
    else if (key.repeat)
        bits |= 1u << 30;
    // The step through a signed 32-bit value carries bit 31 into the upper half of a 64-bit
    // LPARAM, so a release is negative there too.
    return static_cast<LPARAM>(static_cast<std::int32_t>(bits));
}

void postKey(const SDL_KeyboardEvent& key)
{
    HWND window = windowOf(key.windowID);
    if (!window)
        return;
    const Uint16 mod = key.keysym.mod;
    const WPARAM vk = sdlkeys::virtualKey(key.keysym.sym, key.keysym.scancode, mod);
    // Win32 reports keys held with Alt, Alt itself and F10 as system keys. They carry no
    // character, so TranslateMessage() makes nothing of them.
    const bool system = (mod & KMOD_ALT) != 0 || vk == VK_F10 || vk == VK_MENU;
    if (key.type == SDL_KEYDOWN)
        post(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, keyParameter(key),
             system ? 0 : sdlkeys::controlCharacter(vk, mod));
    else
        post(window, system ? WM_SYSKEYUP : WM_KEYUP, vk, keyParameter(key));
}

void postText(const SDL_TextInputEvent& text)
{
    HWND window = windowOf(text.windowID);
    // Alt combinations make system characters, which are not delivered. The recorded key state
    // follows the events in their order, so it tells what was held when this text was typed.
    if (!window || sdlinput::snapshot().keys[SDL_SCANCODE_LALT])
        return;
    // One message per byte. The unsigned cast matters for bytes from 0x80 up: 0xE9 has to arrive
    // as 233, not as a negative number widened to WPARAM.
    for (char byte : sdlkeys::codePage1252(text.text))
        post(window, WM_CHAR, static_cast<unsigned char>(byte), 1);
}

void postButton(const SDL_MouseButtonEvent& button)
{
    HWND window = windowOf(button.windowID);
    if (!window)
        return;
    UINT down = 0;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT: down = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: down = WM_MBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: down = WM_RBUTTONDOWN; break;
    // Other buttons post no message; the snapshot has recorded them all the same.
    default: return;
    }
    // x in the low word and y in the high word. The masks keep a negative x from spilling into y.
    const LPARAM position = static_cast<LPARAM>((button.x & 0xFFFF) | (button.y & 0xFFFF) << 16);
    // Win32 numbers the up message one above the down message and the double click two above. SDL
    // counts quick clicks on, so the even ones are double clicks: four in a row give down, double,
    // down, double.
    if (button.type == SDL_MOUSEBUTTONUP)
        post(window, down + 1, 0, position);
    else
        post(window, button.clicks % 2 == 0 ? down + 2 : down, 0, position);
}

void postWindowEvent(const SDL_WindowEvent& event)
{
    HWND handle = sdlwindows::handleOf(event.windowID);
    // Events of windows that are not registered, such as one already destroyed, end here.
    sdlwindows::Window* window = sdlwindows::find(handle);
    if (!window)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    const LPARAM size = static_cast<LPARAM>((width & 0xFFFF) | (height & 0xFFFF) << 16);
    switch (event.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The state changes as soon as the event is taken, while the messages wait in the queue. A
        // query such as IsIconic() can therefore be ahead of the message that announces the
        // change.
        window->focused = true;
        post(handle, WM_ACTIVATEAPP, 1, 0);
        post(handle, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        window->focused = false;
        sdlinput::focusLost(handle);
        post(handle, WM_ACTIVATE, WA_INACTIVE, 0);
        post(handle, WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window->iconic = true;
        window->zoomed = false;
        post(handle, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        window->iconic = false;
        window->zoomed = true;
        post(handle, WM_SIZE, SIZE_MAXIMIZED, size);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        window->iconic = false;
        window->zoomed = false;
        post(handle, WM_SIZE, SIZE_RESTORED, size);
        break;
    // A size change says nothing of maximising, so the recorded state decides which kind is
    // reported.
    case SDL_WINDOWEVENT_SIZE_CHANGED: post(handle, WM_SIZE, window->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED, size); break;
    case SDL_WINDOWEVENT_MOVED:
        post(handle, WM_MOVE, 0, static_cast<LPARAM>((event.data1 & 0xFFFF) | (event.data2 & 0xFFFF) << 16));
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED: post(handle, WM_PAINT, 0, 0); break;
    case SDL_WINDOWEVENT_CLOSE: post(handle, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

void translate(const SDL_Event& event)
{
    // Has to come before the translation: postText() reads the recorded key state.
    sdlinput::record(event);
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: postKey(event.key); break;
    case SDL_TEXTINPUT: postText(event.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: postButton(event.button); break;
    case SDL_MOUSEMOTION:
        if (HWND window = windowOf(event.motion.windowID))
            post(window, WM_MOUSEMOVE, 0,
                 static_cast<LPARAM>((event.motion.x & 0xFFFF) | (event.motion.y & 0xFFFF) << 16));
        break;
    case SDL_WINDOWEVENT: postWindowEvent(event.window); break;
    default: break;
    }
}

// A null window accepts messages of all windows, and a range of 0 to 0 accepts all message
// numbers.
bool matches(const MSG& m, HWND window, UINT first, UINT last)
{
    return (!window || m.hwnd == window) && ((first == 0 && last == 0) || (m.message >= first && m.message <= last));
}
} // namespace

BOOL PeekMessageA(MSG* message, HWND window, UINT firstMessage, UINT lastMessage, UINT removeFlags)
{
    if (!message || !sdlwindows::startVideo())
        return FALSE;
    auto& q = queue();
    // Waiting messages go before new events, which keeps their order.
    auto found = std::find_if(q.begin(), q.end(), [&](const MSG& m) { return matches(m, window, firstMessage, lastMessage); });
    SDL_Event event;
    // Stops at the first event that yields a match and leaves later ones with SDL. Events that
    // yield none still leave their messages in the queue for another call.
    while (found == q.end() && SDL_PollEvent(&event))
    {
        const std::size_t before = q.size();
        translate(event);
        // Only the messages this event added are searched, since the older ones have already
        // failed the filter. found has to be set anew in any case: adding to a deque invalidates
        // its iterators.
        found = std::find_if(q.begin() + static_cast<std::ptrdiff_t>(before), q.end(),
                             [&](const MSG& m) { return matches(m, window, firstMessage, lastMessage); });
    }
    if (found == q.end())
        return FALSE;
    *message = *found;
    // Without PM_REMOVE the message stays and the same call finds it again.
    if (removeFlags & PM_REMOVE)
        q.erase(found);
    return TRUE;
}

BOOL TranslateMessage(const MSG* message)
{
    if (!message || message->message != WM_KEYDOWN || message->translatedCharacter == 0)
        return FALSE;
    MSG character = *message;
    character.message = WM_CHAR;
    character.wParam = message->translatedCharacter;
    character.lParam = 1;
    character.translatedCharacter = 0;
    // Put at the front so that the character follows its key-down directly, ahead of keys already
    // waiting.
    queue().push_front(character);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    // The window may have been destroyed while the message waited; such a message is dropped with
    // result 0.
    const sdlwindows::Window* window = message ? sdlwindows::find(message->hwnd) : nullptr;
    if (!window)
        return 0;
    return window->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}
