#pragma once

// Display configurations: what the library can open, and their enumeration.

#include "graphics/pxt.h"
#include "graphics/pxtd3d8context.h"

#include <set>

class PXTD3D8Device : public PXTDevice
{
public:
    PXTD3D8Device(PXTD3D8Context* context, UINT adapter, const D3DADAPTER_IDENTIFIER8& identifier,
                  D3DDEVTYPE deviceType, const D3DDISPLAYMODE& displayMode, D3DFORMAT backBufferFormat, BOOL windowed);
    ~PXTD3D8Device() noexcept(false) override;

    std::int32_t colorFormat() const override;
    std::int32_t height() const override;
    bool isDefaultAdapter() const override;
    std::string name() const override;
    std::int32_t refreshRate() const override;
    std::int32_t screenMode() const override;
    std::int32_t type() const override;
    std::int32_t width() const override;

    // Creates the Direct3D device for the configuration, and releases it.
    void switchOn(const PXTKey* switchKey) override;
    void switchOff(const PXTKey* switchKey) override;

private:
    PXTD3D8Context* mContext;
    UINT mAdapter;
    D3DADAPTER_IDENTIFIER8 mIdentifier;
    D3DDEVTYPE mDeviceType;
    D3DDISPLAYMODE mDisplayMode;
    D3DFORMAT mBackBufferFormat;
    BOOL mWindowed;
};

using PXTD3D8Devices = std::set<PXTD3D8Device*>;

// Deletes every configuration of the set and empties it.
void deleteDevices(PXTD3D8Devices& devices);

// Every configuration of every adapter, accepted device type, X8R8G8B8 mode, back-buffer format and
// window mode; each holds the library's three keys.
PXTD3D8Devices enumerateDevices(PXTD3D8Context* context, const PXTKey* changeKey, const PXTKey* resourceKey,
                                const PXTKey* switchKey);
