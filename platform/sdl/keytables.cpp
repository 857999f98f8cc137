/*
 * Translates keys and text between SDL's terms and those of Win32 and DirectInput. A key takes two
 * separate routes: virtualKey() gives the code for window messages, which controlCharacter() can
 * turn into a character, while dikCode() maps the physical position for DirectInput. Typed text
 * goes through codePage1252() instead, which decodes UTF-8 and looks up each code point. Apart
 * from constant tables the functions keep no state, and 0 stands for "no such key or character".
 */
#include "platform/sdl/keytables.h"

#include "platform/dinput8.h"

#include <array>
#include <cstdint>
#include <utility>

namespace sdlkeys
{
// The tests run from position to layout to single keys, and the first match wins. The digit row
// has to come first: on a French layout the key at SDL_SCANCODE_1 has the keycode of '&', which no
// later test would match.
WPARAM virtualKey(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers)
{
    // Digits by position (the layout does not change them), letters by the layout.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    // Virtual-key codes of letters are the upper-case ASCII codes, SDL's keycodes the lower-case
    // ones: 'q' (113) gives 'A' + 16, which is 'Q' (81).
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);

    // The keypad gives digits with NumLock on, else the navigation key of the same position.
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    // SDL numbers the keypad 1 to 9 in one run with 0 after 9, so keypad 0 cannot share this
    // arithmetic and is handled in the switch.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    {
        // Indexed by digit minus one. The 0 in the middle is keypad 5, which has no navigation
        // key, so it yields no virtual key while NumLock is off.
        static constexpr std::array<WPARAM, 9> navigation = {VK_END,   VK_DOWN, VK_NEXT, VK_LEFT, 0,
                                                             VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
        const int digit = key - SDLK_KP_1;
        // Keypad 7 has digit 6: VK_NUMPAD0 + 7 with NumLock, navigation[6] or VK_HOME without.
        return numLock ? VK_NUMPAD0 + 1 + digit : navigation[digit];
    }

    switch (key)
    {
    case SDLK_KP_0: return numLock ? VK_NUMPAD0 : VK_INSERT;
    case SDLK_KP_PERIOD: return numLock ? VK_DECIMAL : VK_DELETE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return VK_RETURN;
    // Left and right modifiers share one virtual key here; dikCode() is where they stay apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    default: return 0;
    }
}

WPARAM controlCharacter(WPARAM virtualKey, Uint16 modifiers)
{
    // These four keys give their character whatever modifiers are held; the Ctrl rule below
    // concerns letters alone.
    switch (virtualKey)
    {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: break;
    }
    // Ctrl with Alt is AltGr on Windows, which makes printable characters instead.
    const bool control = (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0;
    // Ctrl+C gives 'C' - 'A' + 1 = 3. The range test works because virtualKey() returns letters in
    // upper case.
    if (control && virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    return 0;
}

BYTE dikCode(SDL_Scancode scancode)
{
    // Built on the first call and constant from then on. Scancodes without a pair keep the 0 they
    // were initialised with.
    static const std::array<BYTE, SDL_NUM_SCANCODES> table = [] {
        std::array<BYTE, SDL_NUM_SCANCODES> t{};
        const std::pair<SDL_Scancode, BYTE> pairs[] = {
            {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
            {SDL_SCANCODE_1, DIK_1}, {SDL_SCANCODE_2, DIK_2}, {SDL_SCANCODE_3, DIK_3}, {SDL_SCANCODE_4, DIK_4},
            {SDL_SCANCODE_5, DIK_5}, {SDL_SCANCODE_6, DIK_6}, {SDL_SCANCODE_7, DIK_7}, {SDL_SCANCODE_8, DIK_8},
            {SDL_SCANCODE_9, DIK_9}, {SDL_SCANCODE_0, DIK_0},
            {SDL_SCANCODE_MINUS, DIK_MINUS}, {SDL_SCANCODE_EQUALS, DIK_EQUALS},
            {SDL_SCANCODE_BACKSPACE, DIK_BACK}, {SDL_SCANCODE_TAB, DIK_TAB},
            {SDL_SCANCODE_Q, DIK_Q}, {SDL_SCANCODE_W, DIK_W}, {SDL_SCANCODE_E, DIK_E}, {SDL_SCANCODE_R, DIK_R},
            {SDL_SCANCODE_T, DIK_T}, {SDL_SCANCODE_Y, DIK_Y}, {SDL_SCANCODE_U, DIK_U}, {SDL_SCANCODE_I, DIK_I},
            {SDL_SCANCODE_O, DIK_O}, {SDL_SCANCODE_P, DIK_P},
            {SDL_SCANCODE_RETURN, DIK_RETURN}, {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
            {SDL_SCANCODE_A, DIK_A}, {SDL_SCANCODE_S, DIK_S}, {SDL_SCANCODE_D, DIK_D}, {SDL_SCANCODE_F, DIK_F},
            {SDL_SCANCODE_G, DIK_G}, {SDL_SCANCODE_H, DIK_H}, {SDL_SCANCODE_J, DIK_J}, {SDL_SCANCODE_K, DIK_K},
            {SDL_SCANCODE_L, DIK_L},
            {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
            {SDL_SCANCODE_Z, DIK_Z}, {SDL_SCANCODE_X, DIK_X}, {SDL_SCANCODE_C, DIK_C}, {SDL_SCANCODE_V, DIK_V},
            {SDL_SCANCODE_B, DIK_B}, {SDL_SCANCODE_N, DIK_N}, {SDL_SCANCODE_M, DIK_M},
            {SDL_SCANCODE_PERIOD, DIK_PERIOD}, {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
            {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY}, {SDL_SCANCODE_LALT, DIK_LMENU},
            {SDL_SCANCODE_SPACE, DIK_SPACE}, {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
            {SDL_SCANCODE_F1, DIK_F1}, {SDL_SCANCODE_F2, DIK_F2}, {SDL_SCANCODE_F3, DIK_F3}, {SDL_SCANCODE_F4, DIK_F4},
            {SDL_SCANCODE_F5, DIK_F5}, {SDL_SCANCODE_F6, DIK_F6}, {SDL_SCANCODE_F7, DIK_F7}, {SDL_SCANCODE_F8, DIK_F8},
            {SDL_SCANCODE_F9, DIK_F9}, {SDL_SCANCODE_F10, DIK_F10},
            {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
            {SDL_SCANCODE_KP_7, DIK_NUMPAD7}, {SDL_SCANCODE_KP_8, DIK_NUMPAD8}, {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
            {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
            {SDL_SCANCODE_KP_4, DIK_NUMPAD4}, {SDL_SCANCODE_KP_5, DIK_NUMPAD5}, {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
            {SDL_SCANCODE_KP_PLUS, DIK_ADD},
            {SDL_SCANCODE_KP_1, DIK_NUMPAD1}, {SDL_SCANCODE_KP_2, DIK_NUMPAD2}, {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
            {SDL_SCANCODE_KP_0, DIK_NUMPAD0}, {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
            {SDL_SCANCODE_F11, DIK_F11}, {SDL_SCANCODE_F12, DIK_F12},
            {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS}, {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
            {SDL_SCANCODE_RCTRL, DIK_RCONTROL}, {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
            {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ}, {SDL_SCANCODE_RALT, DIK_RMENU}, {SDL_SCANCODE_PAUSE, DIK_PAUSE},
            {SDL_SCANCODE_HOME, DIK_HOME}, {SDL_SCANCODE_UP, DIK_UP}, {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
            {SDL_SCANCODE_LEFT, DIK_LEFT}, {SDL_SCANCODE_RIGHT, DIK_RIGHT}, {SDL_SCANCODE_END, DIK_END},
            {SDL_SCANCODE_DOWN, DIK_DOWN}, {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
            {SDL_SCANCODE_INSERT, DIK_INSERT}, {SDL_SCANCODE_DELETE, DIK_DELETE},
        };
        for (const auto& [scancode, dik] : pairs)
            t[scancode] = dik;
        return t;
    }();
    // The range is tested before the table is indexed, so a scancode outside SDL's range gives 0
    // like an unmapped one.
    return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? table[scancode] : 0;
}

namespace
{
// Code points of the bytes 0x80-0x9F of code page 1252; 0 where the page has none.
constexpr std::array<char32_t, 32> upperControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char toCodePage1252(char32_t codePoint)
{
    // Code page 1252 agrees with Unicode in these ranges, so the value is the byte. 0x80 to 0x9F
    // are left out because there the page holds other characters than Unicode does.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // The index is the byte's distance from 0x80: the trade mark sign 0x2122 stands at index 25
    // and becomes 0x99. The empty entries cannot match, since code point 0 has already returned
    // above.
    for (std::size_t i = 0; i < upperControlRange.size(); ++i)
        if (upperControlRange[i] == codePoint)
            return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

// Expects a null-terminated string; a null pointer is not accepted. Each well-formed sequence
// yields exactly one byte, so the result is no longer than the input.
std::string codePage1252(const char* utf8)
{
    std::string bytes;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p)
    {
        // Lead byte: the sequence length; a broken sequence becomes one '?'.
        const int length = *p < 0x80 ? 1 : (*p >> 5) == 0x6 ? 2 : (*p >> 4) == 0xE ? 3 : (*p >> 3) == 0x1E ? 4 : 0;
        // Keeps the payload bits of the lead byte: seven, five, four or three. For length 0 the
        // value is meaningless and is dropped below.
        char32_t codePoint = length == 1 ? *p : length == 2 ? (*p & 0x1F) : length == 3 ? (*p & 0x0F) : (*p & 0x07);
        int used = 1;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign, which becomes byte 0x80. The terminator is not a continuation byte, so a sequence
        // cut off by the end of the text stops here without reading past it.
        for (; used < length && (p[used] & 0xC0) == 0x80; ++used)
            codePoint = (codePoint << 6) | (p[used] & 0x3F);
        bytes += (length != 0 && used == length) ? toCodePage1252(codePoint) : '?';
        // used is at least 1, so the loop moves on even after a stray byte. The byte that broke a
        // sequence is not consumed: C3 41 gives "?A".
        p += used;
    }
    return bytes;
}
} // namespace sdlkeys
