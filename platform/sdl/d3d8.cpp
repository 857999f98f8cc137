/*
 * Answers Direct3D 8's questions about adapters from SDL's displays and opens devices on them.
 * Direct3DCreate8 takes a reference on SDL's video subsystem, which the last Release gives back.
 * The mode queries start from desktopMode, which joins the display's present size with the
 * desktop's rate and format, and adapterModes makes the list from that. CreateDevice checks a
 * full-screen request against the same list before Device::create does the work.
 */
#include "platform/d3d8.h"

#include "platform/d3d8caps.h"
#include "platform/sdl/d3d8device.h"
#include "platform/sdl/d3d8modes.h"
#include "platform/sdl/displaybounds.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{
// Adapters are SDL's displays.
class Direct3D final : public IDirect3D8
{
public:
    ULONG Release() override
    {
        // Kept in a local, since the member is gone after the delete.
        const ULONG left = --references;
        if (left == 0)
        {
            delete this;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        return left;
    }

    UINT GetAdapterCount() override
    {
        // SDL answers a negative number on failure; as 0 it makes every adapter index fail the
        // range checks.
        return static_cast<UINT>(std::max(SDL_GetNumVideoDisplays(), 0));
    }

    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD, D3DADAPTER_IDENTIFIER8* pIdentifier) override
    {
        if (Adapter >= GetAdapterCount() || pIdentifier == nullptr)
            return D3DERR_INVALIDCALL;
        const char* display = SDL_GetDisplayName(static_cast<int>(Adapter));
        *pIdentifier = D3DADAPTER_IDENTIFIER8{};
        std::snprintf(pIdentifier->Description, sizeof pIdentifier->Description, "%s (OpenGL)",
                      display ? display : "Display");
        return D3D_OK;
    }

    UINT GetAdapterModeCount(UINT Adapter) override
    {
        D3DDISPLAYMODE desktop;
        return desktopMode(Adapter, &desktop) ? static_cast<UINT>(adapterModes(desktop).size()) : 0;
    }

    HRESULT EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) override
    {
        D3DDISPLAYMODE desktop;
        if (pMode == nullptr || !desktopMode(Adapter, &desktop))
            return D3DERR_INVALIDCALL;
        // Built anew at each call, so an index counts against the display's size at this moment,
        // not at the time of an earlier GetAdapterModeCount.
        const std::vector<D3DDISPLAYMODE> modes = adapterModes(desktop);
        if (Mode >= modes.size())
            return D3DERR_INVALIDCALL;
        *pMode = modes[Mode];
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override
    {
        return pMode && desktopMode(Adapter, pMode) ? D3D_OK : D3DERR_INVALIDCALL;
    }

    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat,
                            BOOL) override
    {
        if (Adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        const bool drawable = CheckType == D3DDEVTYPE_HAL && DisplayFormat == D3DFMT_X8R8G8B8 &&
                              (BackBufferFormat == D3DFMT_X8R8G8B8 || BackBufferFormat == D3DFMT_A8R8G8B8);
        return drawable ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override
    {
        if (Adapter >= GetAdapterCount() || pCaps == nullptr)
            return D3DERR_INVALIDCALL;
        // The call succeeds with all capabilities zero, while CheckDeviceType and CreateDevice
        // turn this type down.
        if (DeviceType == D3DDEVTYPE_REF) // there is no reference rasteriser
        {
            *pCaps = D3DCAPS8{};
            return D3D_OK;
        }
        if (DeviceType != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        *pCaps = d3d8HalCaps();
        // The driver's limit is 0 until a device has been set up in this process; until then the
        // figure of d3d8HalCaps stands.
        if (const UINT largest = Device::driverMaxTextureSize(); largest >= 256)
            pCaps->MaxTextureWidth = pCaps->MaxTextureHeight = largest;
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice8** ppReturnedDeviceInterface) override
    {
        D3DDISPLAYMODE desktop;
        if (!pPresentationParameters || !ppReturnedDeviceInterface || !desktopMode(Adapter, &desktop))
            return D3DERR_INVALIDCALL;
        *ppReturnedDeviceInterface = nullptr;
        const D3DPRESENT_PARAMETERS& pp = *pPresentationParameters;
        // From here on a failure leaves the caller's pointer null.
        if (DeviceType != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        // One back buffer at most: the device keeps just two pictures, the one being drawn and the
        // one last shown.
        if ((pp.BackBufferFormat != D3DFMT_X8R8G8B8 && pp.BackBufferFormat != D3DFMT_A8R8G8B8) ||
            pp.BackBufferCount > 1 || pp.MultiSampleType != D3DMULTISAMPLE_NONE || pp.EnableAutoDepthStencil)
            return D3DERR_INVALIDCALL;
        if (!pp.Windowed && !offered(desktop, pp))
            return D3DERR_INVALIDCALL;
        HWND window = pp.hDeviceWindow ? pp.hDeviceWindow : hFocusWindow;
        // Still 0 when neither the caller nor SDL knows a rate.
        UINT refresh = pp.FullScreen_RefreshRateInHz ? pp.FullScreen_RefreshRateInHz : desktop.RefreshRate;
        const bool paced = !pp.Windowed && pp.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_ONE;
        // A windowed device ignores the requested size; 0 makes Device::create take the window's
        // drawable size.
        const UINT width = pp.Windowed ? 0 : pp.BackBufferWidth, height = pp.Windowed ? 0 : pp.BackBufferHeight;
        Device* device = nullptr;
        // The rate paces Present, and 0 turns pacing off. With interval one, a request for 75
        // paces at 75; no request and an unknown desktop rate pace at 60.
        const HRESULT result = Device::create(window, Adapter, !pp.Windowed, width, height, pp.BackBufferFormat,
                                              paced ? (refresh ? refresh : 60) : 0, &device);
        *ppReturnedDeviceInterface = device;
        return result;
    }

private:
    ~Direct3D() override = default;

    bool desktopMode(UINT adapter, D3DDISPLAYMODE* mode)
    {
        // The size as the server has it now; rate and format as SDL found them.
        SDL_DisplayMode desktop;
        SDL_Rect bounds;
        // The range check comes first and keeps an unknown adapter from reaching SDL. The mode is
        // written only when both lookups succeed.
        if (adapter >= GetAdapterCount() || SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &desktop) != 0 ||
            !recentDisplayBounds(static_cast<int>(adapter), &bounds))
            return false;
        *mode = {static_cast<UINT>(bounds.w), static_cast<UINT>(bounds.h),
                 static_cast<UINT>(std::max(desktop.refresh_rate, 0)), desktopFormat(desktop.format)};
        return true;
    }

    // A full-screen size the adapter lists, at its rate or the default.
    static bool offered(const D3DDISPLAYMODE& desktop, const D3DPRESENT_PARAMETERS& pp)
    {
        const std::vector<D3DDISPLAYMODE> modes = adapterModes(desktop);
        return std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& mode) {
            return mode.Width == pp.BackBufferWidth && mode.Height == pp.BackBufferHeight &&
                   (pp.FullScreen_RefreshRateInHz == 0 || pp.FullScreen_RefreshRateInHz == mode.RefreshRate);
        });
    }

    ULONG references = 1;
};
} // namespace

IDirect3D8* Direct3DCreate8(UINT SDKVersion)
{
    // The version is checked first, so a mismatch takes no reference on the subsystem.
    if (SDKVersion != D3D_SDK_VERSION || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    IDirect3D8* d3d = new (std::nothrow) Direct3D;
    // No object exists whose Release would give the reference back.
    if (d3d == nullptr)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return d3d;
}
