#pragma once

// Translation tables of the SDL back end: SDL keys to virtual keys and the characters that
// Win32 makes from them, scancodes to DirectInput key codes, text to code page 1252.

#include "platform/win32.h"

#include <SDL.h>

#include <string>

namespace sdlkeys
{
// The virtual-key code of a key; 0 for keys the system does not tell apart.
WPARAM virtualKey(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers);

// The control character a key-down makes (Backspace 8, Tab 9, Return 13, Escape 27,
// Ctrl+letter 1-26); 0 for none.
WPARAM controlCharacter(WPARAM virtualKey, Uint16 modifiers);

// The DirectInput key code of a scancode; 0 for keys without one.
BYTE dikCode(SDL_Scancode scancode);

// UTF-8 text as code page 1252 bytes; characters the page lacks become '?'.
std::string codePage1252(const char* utf8);
} // namespace sdlkeys
