/*
 * Plays the Direct3D 8 root object for tests, answering from the script held in d3d8() and writing
 * each call to the log. Direct3DCreate8 hands out the object, its query methods read the scripted
 * adapters, and CreateDevice makes the fake device. Several methods take a scripted result first
 * and return a failure before they look at their arguments. Script and record are shared by all
 * objects, so a test sets the script before the call and reads the log after it.
 */
#include "platform/fake/faked3d8.h"

#include "platform/fake/faked3d8device.h"
#include "platform/fake/faked3d8log.h"

#include <cstring>

namespace fake
{
namespace
{
class Direct3D : public IDirect3D8
{
public:
    Direct3D() : name(nameNew(this, "d3d"))
    {
        ++d3d8().live.d3d;
    }

    ULONG Release() override
    {
        const ULONG left = --references;
        // Logged before the delete, because the name belongs to this object.
        logCall(name + ".Release() -> " + std::to_string(left));
        if (left == 0)
            delete this;
        return left;
    }

    UINT GetAdapterCount() override
    {
        logCall(name + ".GetAdapterCount()");
        return static_cast<UINT>(d3d8().adapters.size());
    }

    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER8* pIdentifier) override
    {
        const HRESULT result = called("GetAdapterIdentifier", args(Adapter, Flags));
        // A scripted failure wins over the argument checks and leaves the output untouched.
        if (result != D3D_OK)
            return result;
        const D3D8Adapter* adapter = find(Adapter);
        if (!adapter || !pIdentifier)
            return D3DERR_INVALIDCALL;
        *pIdentifier = D3DADAPTER_IDENTIFIER8{};
        // The structure was just zeroed and the copy stops one byte short, so a long description
        // is cut but still ends in a null character.
        std::strncpy(pIdentifier->Description, adapter->description.c_str(), sizeof pIdentifier->Description - 1);
        return D3D_OK;
    }

    UINT GetAdapterModeCount(UINT Adapter) override
    {
        logCall(name + ".GetAdapterModeCount(" + std::to_string(Adapter) + ")");
        const D3D8Adapter* adapter = find(Adapter);
        // An unknown adapter has no modes, which ends a caller's enumeration loop without an
        // error.
        return adapter ? static_cast<UINT>(adapter->modes.size()) : 0;
    }

    HRESULT EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) override
    {
        const HRESULT result = called("EnumAdapterModes", args(Adapter, Mode));
        if (result != D3D_OK)
            return result;
        const D3D8Adapter* adapter = find(Adapter);
        if (!adapter || !pMode || Mode >= adapter->modes.size())
            return D3DERR_INVALIDCALL;
        *pMode = adapter->modes[Mode];
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override
    {
        const HRESULT result = called("GetAdapterDisplayMode", std::to_string(Adapter));
        if (result != D3D_OK)
            return result;
        const D3D8Adapter* adapter = find(Adapter);
        if (!adapter || !pMode)
            return D3DERR_INVALIDCALL;
        *pMode = adapter->desktop;
        return D3D_OK;
    }

    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat,
                            BOOL Windowed) override
    {
        logCall(name + ".CheckDeviceType(" + args(Adapter, CheckType) + ", " + args(DisplayFormat, BackBufferFormat) +
                ", " + std::to_string(Windowed) + ")");
        // Looked up by all five arguments and not used up, so the same question gets the same
        // answer until the script changes.
        auto answer = d3d8().deviceTypeAnswers.find({Adapter, CheckType, DisplayFormat, BackBufferFormat, Windowed});
        return answer == d3d8().deviceTypeAnswers.end() ? D3D_OK : answer->second;
    }

    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override
    {
        const HRESULT result = called("GetDeviceCaps", args(Adapter, DeviceType));
        if (result != D3D_OK)
            return result;
        const D3D8Adapter* adapter = find(Adapter);
        // Only the HAL and reference types have scripted capabilities; any other type fails.
        if (!adapter || !pCaps || (DeviceType != D3DDEVTYPE_HAL && DeviceType != D3DDEVTYPE_REF))
            return D3DERR_INVALIDCALL;
        *pCaps = DeviceType == D3DDEVTYPE_HAL ? adapter->halCaps : adapter->refCaps;
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice8** ppReturnedDeviceInterface) override
    {
        // Built early but logged late, since the line ends with the name of the device, known only
        // after creation.
        const std::string line = name + ".CreateDevice(" + args(Adapter, DeviceType) + ", " + hex(BehaviorFlags) + ")";
        if (!pPresentationParameters || !ppReturnedDeviceInterface)
        {
            logCall(line);
            return D3DERR_INVALIDCALL;
        }
        // Recorded before the result is taken, so attempts scripted to fail appear here too. Both
        // lists grow together and share an index.
        d3d8().presentations.push_back(*pPresentationParameters);
        d3d8().focusWindows.push_back(hFocusWindow);
        // Constructing the device also resets the recorded device state; a scripted failure
        // constructs nothing and keeps the old record.
        const HRESULT result = scriptedResult("CreateDevice");
        *ppReturnedDeviceInterface = result == D3D_OK ? new Device : nullptr;
        logCall(line + " -> " + nameOf(*ppReturnedDeviceInterface));
        return result;
    }

private:
    // Private, so that outside code has to go through Release to destroy the object.
    ~Direct3D() override
    {
        --d3d8().live.d3d;
    }

    // Logs first, then takes the method's next scripted result, so failing calls show up in the
    // log as well.
    HRESULT called(const std::string& method, const std::string& arguments)
    {
        logCall(name + "." + method + "(" + arguments + ")");
        return scriptedResult(method);
    }

    static std::string args(DWORD a, DWORD b)
    {
        return std::to_string(a) + ", " + std::to_string(b);
    }

    // The pointer leads into the adapters vector and holds only until that vector is changed. With
    // one adapter, index 0 is found and index 1 gives null.
    static const D3D8Adapter* find(UINT adapter)
    {
        return adapter < d3d8().adapters.size() ? &d3d8().adapters[adapter] : nullptr;
    }

    std::string name;
    ULONG references = 1;
};
} // namespace
} // namespace fake

IDirect3D8* Direct3DCreate8(UINT SDKVersion)
{
    fake::logCall("Direct3DCreate8(" + std::to_string(SDKVersion) + ")");
    // The call has already been logged here, so a refused creation leaves a trace. A wrong SDK
    // version is refused whatever the script says.
    if (fake::d3d8().createReturnsNull || SDKVersion != D3D_SDK_VERSION)
        return nullptr;
    return new fake::Direct3D;
}
