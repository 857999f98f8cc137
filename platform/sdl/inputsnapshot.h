#pragma once

// Keys, buttons and motion as the pump has seen them; the DirectInput devices read it.

#include "platform/win32.h"

#include <SDL.h>

#include <array>
#include <cstdint>

namespace sdlinput
{
struct Snapshot
{
    std::array<bool, SDL_NUM_SCANCODES> keys{}; // held keys by scancode
    Uint32 buttons = 0;                         // held buttons 1 to 32, SDL_BUTTON() masks
    std::int64_t motionX = 0;                   // relative motion summed since the start
    std::int64_t motionY = 0;
    std::int64_t wheel = 0;
};

Snapshot& snapshot();
// Called by the pump for every event it takes.
void record(const SDL_Event& event);
// Called by the pump when a window loses the focus: its acquired devices are lost.
void focusLost(HWND window);
} // namespace sdlinput
