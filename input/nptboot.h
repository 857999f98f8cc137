#pragma once

// Makes and frees input libraries.

#include "input/npt.h"
#include "platform/win32.h"

constexpr int DIRECT_INPUT_IMPLEMENTATION = 1;

// A library reading the devices for the window whose handle windowHandle points to.
NPTLibrary* openNPT(int implementation, const HWND* windowHandle);
// Its keyboards and mice must be closed first.
void closeNPT(NPTLibrary* npt);
