/*
 * Turns constant tables into live graphics resources and hands them out by ID. A display
 * configuration is chosen by sorting what the library offers and taking the first that a device
 * record accepts. Textures are created on the open device, sprite types and fonts refer to those
 * textures, and closing runs backwards for that reason. The maps own their entries. The device ID
 * outlives a close, so that the device can be opened again from it, and changing the device
 * touches neither the maps nor the space.
 */
#include "game/mkwgraphics.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "game/mkwtrace.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttext.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace
{
// A requirement that a configuration must meet, not an exact mode: width, height and refresh rate
// are lower limits, and a limit of 0 shuts nothing out.
struct DeviceRecord
{
    int deviceID;
    std::int32_t deviceType;
    std::int32_t screenMode;
    std::int32_t minimumWidth;
    std::int32_t minimumHeight;
    std::int32_t minimumRefreshRate;
    bool checksAspect;
    std::int32_t aspectWidth;
    std::int32_t aspectHeight;
};

constexpr int DEVICE_RECORD_COUNT = 4;
const DeviceRecord DEVICE_RECORDS[DEVICE_RECORD_COUNT] = {
    {1, PXTDevice::HAL_DEVICE, PXTDevice::WINDOWED, 0, 0, 0, false, 0, 0},
    {2, PXTDevice::HAL_DEVICE, PXTDevice::FULL_SCREEN, 640, 480, 50, true, 4, 3},
    {3, PXTDevice::HAL_DEVICE, PXTDevice::FULL_SCREEN, 800, 600, 50, true, 4, 3},
    {4, PXTDevice::HAL_DEVICE, PXTDevice::FULL_SCREEN, 1024, 768, 50, true, 4, 3},
};

constexpr int START_DEVICE_ID = 3;
constexpr int WINDOWED_DEVICE_ID = 1;

struct TextureRecord
{
    int textureID;
    const char* fileName;
};

const TextureRecord TEXTURE_RECORDS[] = {
    {1, "font.pxt"},     {2, "blobs.pxt"},     {3, "pills.pxt"},      {4, "bullets.pxt"},
    {5, "gun.pxt"},      {6, "murkwell.pxt"},  {7, "tarnholt.pxt"},   {8, "particles.pxt"},
    {9, "stars.pxt"},    {10, "plate.pxt"},    {11, "scenery.pxt"},
};

// Width and height are sizes before transforms. Types of 1 x 1, such as 4 and 10, get their real
// size from a scaling, while type 5 is drawn at 1200 x 600 under a translation alone.
struct SpriteTypeRecord
{
    int spriteTypeID;
    std::int32_t blendingMethod;
    int textureID;
    std::int32_t frameColumnCount;
    std::int32_t frameRowCount;
    float width;
    float height;
    float anchorX;
    float anchorY;
};

const SpriteTypeRecord SPRITE_TYPE_RECORDS[] = {
    {1, PXTBlender::ALPHA_BLENDING, 2, 4, 4, 1.0f, 1.0f, 0.5f, 0.5f},
    {2, PXTBlender::ALPHA_BLENDING, 3, 8, 8, 1.0f, 1.0f, 0.5f, 0.5f},
    {3, PXTBlender::ALPHA_BLENDING, 4, 2, 2, 1.0f, 1.0f, 0.5f, 0.5f},
    {4, PXTBlender::ALPHA_BLENDING, 5, 1, 1, 1.0f, 1.0f, 0.5f, 0.5f},
    {5, PXTBlender::ADDITIVE_BLENDING, 6, 1, 1, 1200.0f, 600.0f, 0.5f, 1.0f},
    {6, PXTBlender::ALPHA_BLENDING, 7, 1, 1, 512.0f, 512.0f, 0.5f, 0.0f},
    {7, PXTBlender::ADDITIVE_BLENDING, 8, 4, 4, 2.0f, 2.0f, 0.5f, 0.5f},
    {8, PXTBlender::ALPHA_BLENDING, 9, 4, 4, 1.0f, 1.0f, 0.5f, 0.5f},
    {9, PXTBlender::ALPHA_BLENDING, 10, 1, 1, 1.0f, 1.0f, 0.5f, 0.5f},
    {10, PXTBlender::NO_BLENDING, 11, 1, 1, 1.0f, 1.0f, 0.5f, 0.5f},
};

struct FontRecord
{
    int fontID;
    int textureID;
    std::int32_t widthMode;
    float glyphSpaceX;
    float glyphSpaceY;
    float frameWidth;
    float frameHeight;
};

const FontRecord FONT_RECORDS[] = {
    {1, 1, PXTFont::PROPORTIONAL_WIDTH, 4.0f, 0.0f, 32.0f, 32.0f},
    {2, 1, PXTFont::PROPORTIONAL_WIDTH, 4.0f, 0.0f, 64.0f, 64.0f},
};

std::map<std::int32_t, PXTTexture*> fTextureMap;
std::map<std::int32_t, PXTSpriteType*> fSpriteTypeMap;
std::map<std::int32_t, PXTFont*> fFontMap;
PXTDevice* fCurrentDevice = nullptr;
// Kept when the device closes, because reopenDevice reads it; 0 until the first open, which lies
// outside the accepted range.
std::int32_t mDeviceID = 0;
PXTSpace* fSpace = nullptr;

// Uses find and not the map's operator[], which would insert a null entry for an unknown ID and so
// make an empty map look open.
template <class Map>
typename Map::mapped_type entryOf(const Map& map, int id)
{
    const auto entry = map.find(id);
    return entry == map.end() ? nullptr : entry->second;
}

bool texturesAreOpen()
{
    return !fTextureMap.empty();
}

bool spriteTypesAreOpen()
{
    return !fSpriteTypeMap.empty();
}

bool fontsAreOpen()
{
    return !fFontMap.empty();
}

bool deviceIsOpen()
{
    return fCurrentDevice != nullptr;
}

bool spaceIsOpen()
{
    return fSpace != nullptr;
}

bool accepts(const DeviceRecord& record, const PXTDevice& device)
{
    if (device.type() != record.deviceType || device.screenMode() != record.screenMode)
        return false;
    if (device.width() < record.minimumWidth || device.height() < record.minimumHeight)
        return false;
    // A reported rate of 0 passes whatever the minimum is; a rate of 1 to 49 fails for the
    // full-screen records.
    if (device.refreshRate() != 0 && device.refreshRate() < record.minimumRefreshRate)
        return false;
    if (!record.checksAspect)
        return true;
    // Tests the exact ratio in whole numbers: 1024 / 4 * 3 = 768 passes, while 1280 x 1024 gives
    // 960 and fails. The remainder test comes first so that the division loses nothing.
    return device.width() % record.aspectWidth == 0 &&
           device.width() / record.aspectWidth * record.aspectHeight == device.height();
}

const DeviceRecord& deviceRecord(int deviceID)
{
    // Both limits are exclusive, which leaves the IDs 1 to 4. In the assertion after the search,
    // the text is a non-null pointer and so counts as true; it serves as the message.
    DBG_ASSERT((MKWDevices::MIN_DEVICE_ID < deviceID) && (deviceID < MKWDevices::MAX_DEVICE_ID));
    int i = 0;
    while (i < DEVICE_RECORD_COUNT && DEVICE_RECORDS[i].deviceID != deviceID)
        ++i;
    DBG_ASSERT("DeviceRecord found." && (i < DEVICE_RECORD_COUNT));
    return DEVICE_RECORDS[i];
}

// The index of the first configuration that the record accepts; the count of them when none does.
int acceptedModeIndex(const DeviceRecord& record, const std::vector<PXTDevice*>& devices)
{
    const int count = static_cast<int>(devices.size());
    int i = 0;
    while (i < count && !accepts(record, *devices[i]))
        ++i;
    return i;
}

std::string modeText(const DeviceRecord& record)
{
    if (record.screenMode == PXTDevice::WINDOWED)
        return "Windowed display mode";
    return "Display mode " + std::to_string(record.minimumWidth) + "x" + std::to_string(record.minimumHeight);
}

void openDeviceByID(int deviceID)
{
    PXTDevice* device = findDeviceMode(deviceID);
    graphicsLibrary()->open(device);
    fCurrentDevice = device;
    mDeviceID = deviceID;
    DBG_ASSERT(deviceIsOpen());
}

// Leaves mDeviceID, the textures and the other resources as they are.
void closeLibraryDevice()
{
    DBG_ASSERT(deviceIsOpen());
    graphicsLibrary()->close();
    fCurrentDevice = nullptr;
}

void fitWindowFor(int deviceID)
{
    if (deviceID == WINDOWED_DEVICE_ID)
        coreWindow()->setRectangle(KORRectangle(0, 0, 800, 600));
}

void openTextures()
{
    DBG_ASSERT(!texturesAreOpen());
    for (const TextureRecord& record : TEXTURE_RECORDS)
    {
        PXTImage image;
        loadImageFile(record.fileName, image);
        fTextureMap[record.textureID] = graphicsLibrary()->createTexture(image);
    }
    DBG_ASSERT(texturesAreOpen());
}

void openSpriteTypes()
{
    DBG_ASSERT(!spriteTypesAreOpen());
    for (const SpriteTypeRecord& record : SPRITE_TYPE_RECORDS)
    {
        PXTLibrary* library = graphicsLibrary();
        // Textures have to be open by now, as entryOf yields null for a texture ID that is not in
        // the map.
        fSpriteTypeMap[record.spriteTypeID] =
            createSpriteType(library, library->blender(record.blendingMethod), entryOf(fTextureMap, record.textureID),
                             record.frameColumnCount, record.frameRowCount, record.width, record.height,
                             PXTUnitScalar(record.anchorX), PXTUnitScalar(record.anchorY));
    }
    DBG_ASSERT(spriteTypesAreOpen());
}

void openFonts()
{
    DBG_ASSERT(!fontsAreOpen());
    for (const FontRecord& record : FONT_RECORDS)
        fFontMap[record.fontID] = createFont(entryOf(fTextureMap, record.textureID), record.widthMode, record.glyphSpaceX,
                                             record.glyphSpaceY, record.frameWidth, record.frameHeight);
    DBG_ASSERT(fontsAreOpen());
}

void closeTextures()
{
    DBG_ASSERT(texturesAreOpen());
    while (!fTextureMap.empty())
    {
        // The texture is destroyed before its entry is erased, since the entry holds the pointer.
        graphicsLibrary()->destroy(fTextureMap.begin()->second);
        fTextureMap.erase(fTextureMap.begin());
    }
    DBG_ASSERT(!texturesAreOpen());
}

} // namespace

void openGraphics()
{
    DBG_ASSERT(!deviceIsOpen());
    // findDeviceMode asserts when the display has no mode for this ID, whereas changeDevice checks
    // first and keeps the open device.
    openDeviceByID(START_DEVICE_ID);
    openTextures();
    openSpriteTypes();
    openFonts();
    DBG_ASSERT(!spaceIsOpen());
    fSpace = graphicsLibrary()->createSpace(-800.0f, 800.0f, -600.0f, 600.0f);
    DBG_ASSERT(spaceIsOpen());
}

void closeGraphics()
{
    DBG_ASSERT(spaceIsOpen());
    graphicsLibrary()->destroy(fSpace);
    fSpace = nullptr;
    DBG_ASSERT(fontsAreOpen());
    while (!fFontMap.empty())
    {
        // Fonts and sprite types refer to textures, so both maps are emptied before closeTextures.
        destroyFont(fFontMap.begin()->second);
        fFontMap.erase(fFontMap.begin());
    }
    DBG_ASSERT(!fontsAreOpen());
    DBG_ASSERT(spriteTypesAreOpen());
    while (!fSpriteTypeMap.empty())
    {
        delete fSpriteTypeMap.begin()->second;
        fSpriteTypeMap.erase(fSpriteTypeMap.begin());
    }
    DBG_ASSERT(!spriteTypesAreOpen());
    closeTextures();
    closeLibraryDevice();
}

// A strict ordering, as std::stable_sort requires: two configurations equal in the four keys give
// false both ways and keep the library's order.
bool orderDisplayModes(const PXTDevice* a, const PXTDevice* b)
{
    // The product is taken in 64 bits so that large sizes cannot overflow a 32-bit integer.
    const std::int64_t areaA = static_cast<std::int64_t>(a->width()) * a->height();
    const std::int64_t areaB = static_cast<std::int64_t>(b->width()) * b->height();
    if (areaA != areaB)
        return areaA < areaB;
    if (a->refreshRate() != b->refreshRate())
        return a->refreshRate() < b->refreshRate();
    if (a->isDefaultAdapter() != b->isDefaultAdapter())
        return a->isDefaultAdapter();
    return a->colorFormat() < b->colorFormat();
}

std::vector<PXTDevice*> listDisplayModes()
{
    PXTLibrary* library = graphicsLibrary();
    std::vector<PXTDevice*> devices;
    for (std::int32_t i = 0; i < library->deviceCount(); ++i)
        devices.push_back(library->device(i));
    std::stable_sort(devices.begin(), devices.end(), orderDisplayModes);
    return devices;
}

// Because the list begins with small areas, the result is the smallest fit: for device 2, a
// display with 800 x 600 and 1024 x 768 but no 640 x 480 yields 800 x 600. Among modes of that
// size, the lowest accepted rate wins.
PXTDevice* findDeviceMode(int deviceID)
{
    const DeviceRecord& record = deviceRecord(deviceID);
    const std::vector<PXTDevice*> devices = listDisplayModes();
    const int DEVICE_COUNT = static_cast<int>(devices.size());
    const int i = acceptedModeIndex(record, devices);
    DBG_ASSERT("Device found." && (i < DEVICE_COUNT));
    return devices[i];
}

void closeDevice()
{
    closeLibraryDevice();
}

void reopenDevice()
{
    DBG_ASSERT(!deviceIsOpen());
    // Fails if no device was ever opened, as mDeviceID is then still 0.
    DBG_ASSERT((MKWDevices::MIN_DEVICE_ID < mDeviceID) && (mDeviceID < MKWDevices::MAX_DEVICE_ID));
    fitWindowFor(mDeviceID);
    openDeviceByID(mDeviceID);
}

void changeDevice(int deviceID)
{
    DBG_ASSERT(deviceIsOpen());
    // Looked up before the close, so that a mode the display lacks leaves the open one as it is.
    const DeviceRecord& record = deviceRecord(deviceID);
    const std::vector<PXTDevice*> devices = listDisplayModes();
    if (acceptedModeIndex(record, devices) == static_cast<int>(devices.size()))
    {
        postTraceLine(modeText(record) + " not available.");
        return;
    }
    closeLibraryDevice();
    fitWindowFor(deviceID);
    // Repeats the lookup on a newly built list. Nothing compares the ID with the current one, so
    // choosing the open device closes and opens it once more.
    openDeviceByID(deviceID);
}

PXTDevice* currentDevice()
{
    DBG_ASSERT(deviceIsOpen());
    return fCurrentDevice;
}

void clearTarget(const PXTColor& color)
{
    graphicsLibrary()->clear(color);
}

// Null before openGraphics and after closeGraphics; unlike currentDevice, this does not assert.
PXTSpace* space()
{
    return fSpace;
}

PXTSpriteType* spriteTypeByID(int id)
{
    return entryOf(fSpriteTypeMap, id);
}

PXTFont* fontByID(int id)
{
    return entryOf(fFontMap, id);
}
