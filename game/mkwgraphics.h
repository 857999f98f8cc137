#pragma once

// The game's graphics resources: the display configuration, the textures, sprite types and fonts
// of its tables, and the 2D space of -800...800 by -600...600 in which every screen draws.

#include "graphics/pxt.h"

#include <vector>

class PXTFont;
class PXTSpriteType;

// Device IDs: 1 a window, 2, 3 and 4 full screen of at least 640 x 480, 800 x 600 and 1024 x 768.
class MKWDevices
{
public:
    static constexpr int MIN_DEVICE_ID = 0;
    static constexpr int MAX_DEVICE_ID = 5;
};

// Opens device 3, then the textures, sprite types (1 to 10), fonts (1 and 2) and the space.
void openGraphics();
// Closes them in the reverse order, the device last.
void closeGraphics();

// The first configuration in the order of orderDisplayModes that the device ID's record accepts.
PXTDevice* findDeviceMode(int deviceID);
// Every configuration of the library, in the order of orderDisplayModes.
std::vector<PXTDevice*> listDisplayModes();
// Smaller area, then lower refresh rate, then the default adapter, then colour format 1 before 2.
bool orderDisplayModes(const PXTDevice* a, const PXTDevice* b);

// Closes the library's device; reopenDevice must follow before anything draws.
void closeDevice();
// Opens the configuration of the last device ID again, looked up anew.
void reopenDevice();
// Closes the device and opens that of another device ID; the window moves to (0, 0, 800, 600)
// for device 1. When the display has no configuration for the ID, the open device stays and a
// trace line says so.
void changeDevice(int deviceID);
// The open configuration; valid until the next close of the device.
PXTDevice* currentDevice();

// Clears the frame's target; right after beginFrame.
void clearTarget(const PXTColor& color);
PXTSpace* space();
// Null for an ID outside the tables.
PXTSpriteType* spriteTypeByID(int id);
PXTFont* fontByID(int id);
