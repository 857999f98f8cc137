/*
 * Finds the display configurations that the adapters offer and turns a chosen one into a Direct3D
 * device. enumerateDevices reads adapters, capabilities and modes through the context, drops what
 * fails the filters, and returns heap objects that deleteDevices later frees. Such an object only
 * holds the values found for it; nothing is opened until switchOn builds the presentation
 * parameters from them, and switchOff closes the device again. The objects share one context that
 * they do not own, so it has to outlive their use.
 */
#include "graphics/pxtd3d8device.h"

#include "foundation/dbgexception.h"
#include "graphics/pxtd3d8keys.h"

#include <cstring>
#include <memory>
#include <vector>

PXTD3D8Device::PXTD3D8Device(PXTD3D8Context* context, UINT adapter, const D3DADAPTER_IDENTIFIER8& identifier,
                             D3DDEVTYPE deviceType, const D3DDISPLAYMODE& displayMode, D3DFORMAT backBufferFormat,
                             BOOL windowed)
    : mContext(context), mAdapter(adapter), mIdentifier(identifier), mDeviceType(deviceType),
      mDisplayMode(displayMode), mBackBufferFormat(backBufferFormat), mWindowed(windowed)
{
    DBG_ASSERT(invariant());
}

PXTD3D8Device::~PXTD3D8Device() noexcept(false)
{
    DBG_ASSERT(invariant());
}

// The cases match the back-buffer formats in FORMAT_PAIRS. A pair added there needs a case here,
// or its configurations end in DBG_ERROR.
std::int32_t PXTD3D8Device::colorFormat() const
{
    switch (mBackBufferFormat)
    {
    case D3DFMT_X8R8G8B8:
        return X8R8G8B8_COLOR_FORMAT;
    case D3DFMT_A8R8G8B8:
        return A8R8G8B8_COLOR_FORMAT;
    default:
        DBG_ERROR("Unknown backbuffer format.");
    }
}

// The height of the display mode, also for a windowed configuration, whose back buffer takes its
// size from the window instead.
std::int32_t PXTD3D8Device::height() const
{
    return static_cast<std::int32_t>(mDisplayMode.Height);
}

bool PXTD3D8Device::isDefaultAdapter() const
{
    return mAdapter == D3DADAPTER_DEFAULT;
}

std::string PXTD3D8Device::name() const
{
    const char* description = mIdentifier.Description;
    // Description is a fixed-size array, so the search for the terminator is bounded by its size
    // and cannot read past the end.
    return std::string(description, strnlen(description, sizeof mIdentifier.Description));
}

std::int32_t PXTD3D8Device::refreshRate() const
{
    return static_cast<std::int32_t>(mDisplayMode.RefreshRate);
}

std::int32_t PXTD3D8Device::screenMode() const
{
    return mWindowed ? WINDOWED : FULL_SCREEN;
}

// Has to cover the entries of DEVICE_TYPES, since enumerateDevices takes its device types from
// there.
std::int32_t PXTD3D8Device::type() const
{
    switch (mDeviceType)
    {
    case D3DDEVTYPE_HAL:
        return HAL_DEVICE;
    case D3DDEVTYPE_REF:
        return REFERENCE_DEVICE;
    default:
        DBG_ERROR("Unknoen device type.");
    }
}

std::int32_t PXTD3D8Device::width() const
{
    return static_cast<std::int32_t>(mDisplayMode.Width);
}

void PXTD3D8Device::switchOn(const PXTKey* switchKey)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!isChanging());
    DBG_ASSERT(isSwitchKey(switchKey));
    D3DPRESENT_PARAMETERS parameters{};
    if (mWindowed)
    {
        // A size of zero in windowed mode makes Direct3D use the client area of hDeviceWindow. The
        // refresh rate has to be 0 and the interval the default, because Direct3D 8 accepts no
        // other values for a window.
        parameters.BackBufferWidth = 0;
        parameters.BackBufferHeight = 0;
        parameters.Windowed = TRUE;
        parameters.FullScreen_RefreshRateInHz = 0;
        parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    }
    else
    {
        // Full screen needs a size and refresh rate that the adapter really offers, so they come
        // unchanged from the enumerated mode. meetsRequirements has already made sure that the
        // device supports D3DPRESENT_INTERVAL_ONE.
        parameters.BackBufferWidth = mDisplayMode.Width;
        parameters.BackBufferHeight = mDisplayMode.Height;
        parameters.Windowed = FALSE;
        parameters.FullScreen_RefreshRateInHz = mDisplayMode.RefreshRate;
        parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    }
    parameters.BackBufferFormat = mBackBufferFormat;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    // Discarding leaves the back buffer's contents undefined after each present, so a frame has to
    // be drawn in full and cannot build on the last one.
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = mContext->windowHandle();
    // No depth buffer is created, so what is drawn later covers what was drawn earlier. The format
    // below is ignored while this is FALSE.
    parameters.EnableAutoDepthStencil = FALSE;
    parameters.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    parameters.Flags = 0;
    mContext->createDevice(mAdapter, mDeviceType, mContext->windowHandle(), D3DCREATE_MIXED_VERTEXPROCESSING,
                           &parameters);
    DBG_ASSERT(invariant());
}

void PXTD3D8Device::switchOff(const PXTKey* switchKey)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!isChanging());
    DBG_ASSERT(isSwitchKey(switchKey));
    mContext->closeDevice();
    DBG_ASSERT(invariant());
}

// The set owns its objects, so pointers to them kept elsewhere dangle after this call.
void deleteDevices(PXTD3D8Devices& devices)
{
    for (PXTD3D8Device* device : devices)
    {
        DBG_ASSERT(device);
        delete device;
    }
    devices.clear();
}

namespace
{
// True only if each required bit is set: flags 5 with required 6 share just bit 4, which is not 6,
// so the result is false.
bool hasAll(DWORD flags, DWORD required)
{
    return (flags & required) == required;
}

// The least a device type must offer to be listed. The blend factors include those that
// PXTD3D8Blender sets, so a new blending method may need more bits here. Windowed rendering and
// the full-screen interval are both demanded, so a device lacking either is dropped for both
// window modes.
bool meetsRequirements(const D3DCAPS8& caps)
{
    return hasAll(caps.Caps2, D3DCAPS2_CANRENDERWINDOWED) &&
           hasAll(caps.PresentationIntervals, D3DPRESENT_INTERVAL_ONE) &&
           hasAll(caps.PrimitiveMiscCaps, D3DPMISCCAPS_BLENDOP) &&
           hasAll(caps.SrcBlendCaps, D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCALPHA) &&
           hasAll(caps.DestBlendCaps, D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_INVSRCALPHA) &&
           hasAll(caps.ShadeCaps, D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_COLORGOURAUDRGB) &&
           hasAll(caps.TextureCaps, D3DPTEXTURECAPS_ALPHA) &&
           hasAll(caps.TextureFilterCaps, D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT) &&
           hasAll(caps.TextureAddressCaps, D3DPTADDRESSCAPS_WRAP) &&
           hasAll(caps.LineCaps, D3DLINECAPS_BLEND | D3DLINECAPS_TEXTURE) && caps.MaxTextureWidth >= 256 &&
           caps.MaxTextureHeight >= 256 && (caps.FVFCaps & D3DFVFCAPS_TEXCOORDCOUNTMASK) >= 1 &&
           hasAll(caps.TextureOpCaps, D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_MODULATE) &&
           caps.MaxTextureBlendStages >= 1 && caps.MaxSimultaneousTextures >= 1 && caps.MaxPrimitiveCount >= 65535 &&
           caps.MaxVertexIndex >= 65535 && caps.MaxStreams >= 1;
}

// The refresh rate counts too: 1024x768 at 60 Hz and at 75 Hz are different modes.
bool sameMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate && a.Format == b.Format;
}

struct FormatPair
{
    D3DFORMAT display;
    D3DFORMAT backBuffer;
};
// Both pairs share the display format, so one X8R8G8B8 mode is tried with and without alpha in the
// back buffer.
constexpr FormatPair FORMAT_PAIRS[] = {{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}, {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}};
constexpr D3DDEVTYPE DEVICE_TYPES[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
constexpr BOOL WINDOW_MODES[] = {TRUE, FALSE};
} // namespace

// If all checks succeed for a device type, an X8R8G8B8 mode equal to the desktop mode gives four
// objects, two back-buffer formats times two window modes. Another X8R8G8B8 mode gives two, both
// full screen.
PXTD3D8Devices enumerateDevices(PXTD3D8Context* context, const PXTKey* changeKey, const PXTKey* resourceKey,
                                const PXTKey* switchKey)
{
    // Held until the whole list is made, so that a failed check leaves nothing behind.
    std::vector<std::unique_ptr<PXTD3D8Device>> made;
    const UINT adapterCount = context->adapterCount();
    for (UINT adapter = 0; adapter < adapterCount; ++adapter)
    {
        D3DDISPLAYMODE desktop{};
        HRESULT result = context->adapterDisplayMode(adapter, &desktop);
        // The text is a non-null pointer and so counts as true; the comparison alone decides the
        // assertion.
        DBG_ASSERT("Adapter mode retrieved successfully." && (D3D_OK == result));
        D3DADAPTER_IDENTIFIER8 identifier{};
        result = context->adapterIdentifier(adapter, 0, &identifier);
        DBG_ASSERT("Adapter identifier retrieved successfully." && (D3D_OK == result));
        for (const D3DDEVTYPE deviceType : DEVICE_TYPES)
        {
            D3DCAPS8 caps{};
            result = context->deviceCaps(adapter, deviceType, &caps);
            DBG_ASSERT("Device capacities retrieved successfully." && (D3D_OK == result));
            if (!meetsRequirements(caps))
                continue;
            const UINT modeCount = context->adapterModeCount(adapter);
            for (UINT index = 0; index < modeCount; ++index)
            {
                D3DDISPLAYMODE mode{};
                result = context->enumAdapterModes(adapter, index, &mode);
                DBG_ASSERT("Display mode retrieved successfully." && (D3D_OK == result));
                for (const FormatPair& formats : FORMAT_PAIRS)
                {
                    // A mode in another format, such as D3DFMT_R5G6B5, matches no pair and adds
                    // nothing.
                    if (mode.Format != formats.display)
                        continue;
                    for (const BOOL windowed : WINDOW_MODES)
                    {
                        // Only hardware devices are asked about the combination; the reference
                        // device is listed without this check.
                        if (deviceType == D3DDEVTYPE_HAL)
                        {
                            const HRESULT r = context->checkDeviceType(adapter, deviceType, formats.display,
                                                                       formats.backBuffer, windowed);
                            // Not available is an ordinary answer that skips just this
                            // combination, while any other failure is reported as an error.
                            if (r == D3DERR_NOTAVAILABLE)
                                continue;
                            if (r != D3D_OK)
                                DBG_ERROR("Device type check failed.");
                        }
                        // A window cannot change the display mode, so a windowed configuration
                        // makes sense only for the mode the desktop is in.
                        if (windowed && !sameMode(mode, desktop))
                            continue;
                        made.push_back(std::make_unique<PXTD3D8Device>(context, adapter, identifier, deviceType,
                                                                       mode, formats.backBuffer, windowed));
                        // The keys have to be set before the object is handed out, because
                        // switchOn and switchOff assert the switch key.
                        registerKeys(*made.back(), changeKey, resourceKey, switchKey);
                    }
                }
            }
        }
    }
    // Ownership passes from the unique pointers to the set. It is ordered by address, so iterating
    // it does not follow the order of enumeration.
    PXTD3D8Devices devices;
    for (std::unique_ptr<PXTD3D8Device>& device : made)
        devices.insert(device.release());
    return devices;
}
