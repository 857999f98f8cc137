#pragma once

// Creates and deletes graphics libraries.

#include "graphics/pxt.h"
#include "platform/win32.h"

#include <cstdint>

// A new, CLOSED library for the window; the implementation identifier is not examined.
PXTLibrary* openPXT(std::int32_t implementation, const HWND* windowHandle);
// Deletes the library; its device must be closed.
void closePXT(PXTLibrary* library);
