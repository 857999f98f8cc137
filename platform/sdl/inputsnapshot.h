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
    std::array<std::uint64_t, 32> presses{};    // presses of buttons 1 to 32 counted since the start
    std::int64_t motionX = 0;                   // relative motion summed since the start
    std::int64_t motionY = 0;
    std::uint64_t motions = 0;                  // motion events counted since the start
    std::int64_t wheel = 0;
};

Snapshot& snapshot();
// Called by the pump for every event it takes.
void record(const SDL_Event& event);
// Called by the pump when a window loses the focus: its acquired devices are lost, and the buttons
// held then are no longer known.
void focusLost(HWND window);
} // namespace sdlinput
