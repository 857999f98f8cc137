#pragma once

// Scripted DirectInput 8 for tests. Results are scripted by call name in script.results:
// "DirectInput8Create", "CreateDevice", and per device kind "Mouse." or "Keyboard." followed by
// SetDataFormat, SetCooperativeLevel, SetProperty, Acquire, Poll, GetDeviceState or Unacquire.
// Every call is logged in script.calls, for example "Mouse.SetCooperativeLevel(0x15)".

#include "platform/dinput8.h"
#include "platform/fake/fakescript.h"

#include <array>
#include <deque>

namespace fake
{
struct Input
{
    CallScript script;
    bool createGivesNull = false;       // DirectInput8Create answers DI_OK without an object
    bool createDeviceGivesNull = false; // CreateDevice answers DI_OK without a device

    // What successful reads give: one mouse state per read (none left: no motion, no button),
    // and the key bytes of every keyboard read.
    std::deque<DIMOUSESTATE> mouseStates;
    std::array<BYTE, 256> keys{};

    // References that something else keeps: the final Release answers this instead of 0.
    ULONG leakedInputReferences = 0;
    ULONG leakedDeviceReferences = 0;

    int liveInputs = 0;
    int liveDevices = 0;
};

Input& input();
void resetInput();
} // namespace fake
