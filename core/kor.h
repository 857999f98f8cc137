#pragma once

// The application core: the window and the four services every module uses.

#include "core/korwindow.h"

#include <string>

class AUDLibrary;
class NPTLibrary;
class PXTLibrary;
class RNDTool;

// Opens the window at (0, 0) with 320 x 200, then the graphics library, the input library, the
// random tool and the sound library.
void openCore(const std::string& title, int flags);
// Closes them in the reverse order.
void closeCore();
void openWindow(const std::string& title, int flags);
void closeWindow();

// What is open, or null.
PXTLibrary* graphicsLibrary();
NPTLibrary* inputLibrary();
RNDTool* randomTool();
AUDLibrary* soundLibrary();
KORWindow* coreWindow();

// Dispatches the pending window messages, then reads the input devices.
void updateCore();
