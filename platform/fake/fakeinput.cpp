/*
 * Plays DirectInput from a script. DirectInput8Create() makes an Input, whose CreateDevice() makes
 * mouse or keyboard devices, and their calls go through the shared in().script for the log and the
 * result. An object changes its own state only if that result is DI_OK. Created objects are handed
 * to keep(), which owns them until resetInput(), while the live counts follow the references.
 */
#include "platform/fake/fakeinput.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
fake::Input& in()
{
    return fake::input();
}

class Device final : public IDirectInputDevice8A
{
public:
    // The name ends in a dot so that it can be put straight before a method name to form a script
    // key such as "Mouse.Acquire".
    explicit Device(bool mouse) : mMouse(mouse), mName(mouse ? "Mouse." : "Keyboard.") { ++in().liveDevices; }

    ULONG Release() override
    {
        // One release too many answers 0 without a log line and without lowering the live count
        // again.
        if (mReferences == 0)
            return 0;
        // The leak changes the answer, not the object's own count: with one reference and a leak
        // of 1 the caller sees 1, yet the device stops counting as live.
        const ULONG left = --mReferences + in().leakedDeviceReferences;
        in().script.log(mName + "Release(" + std::to_string(left) + ")");
        if (mReferences == 0)
            --in().liveDevices;
        return left;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override
    {
        // Formats are told apart by address, so a copy of a standard format is logged as "other".
        const std::string name = format == &c_dfDIMouse ? "c_dfDIMouse" : format == &c_dfDIKeyboard ? "c_dfDIKeyboard" : "other";
        const HRESULT result = in().script.answer(mName + "SetDataFormat", name, DI_OK);
        if (result == DI_OK)
            mFormat = format;
        return result;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override
    {
        return in().script.answer(mName + "SetCooperativeLevel", fake::hex(flags) + (window ? "" : ", NULL"), DI_OK);
    }

    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override
    {
        std::string arguments = property == DIPROP_AXISMODE ? "AXISMODE" : "other";
        if (header)
        {
            arguments += ", " + std::to_string(header->dwSize) + ", " + std::to_string(header->dwHeaderSize) + ", " +
                         std::to_string(header->dwObj) + ", " + std::to_string(header->dwHow);
            // The size is checked before the cast because dwData lies behind the header and exists
            // only in the larger structure.
            if (header->dwSize == sizeof(DIPROPDWORD))
                arguments += ", " + std::to_string(reinterpret_cast<const DIPROPDWORD*>(header)->dwData);
        }
        return in().script.answer(mName + "SetProperty", arguments, DI_OK);
    }

    HRESULT Acquire() override
    {
        // Acquiring twice answers DI_NOEFFECT unless scripted otherwise. A scripted failure leaves
        // mAcquired alone, so a later attempt can still succeed.
        const HRESULT result = in().script.answer(mName + "Acquire", "", mAcquired ? DI_NOEFFECT : DI_OK);
        if (result == DI_OK)
            mAcquired = true;
        return result;
    }

    HRESULT Unacquire() override
    {
        const HRESULT result = in().script.answer(mName + "Unacquire", "", mAcquired ? DI_OK : DI_NOEFFECT);
        if (result == DI_OK)
            mAcquired = false;
        return result;
    }

    HRESULT Poll() override { return in().script.answer(mName + "Poll", "", DI_NOEFFECT); }

    HRESULT GetDeviceState(DWORD size, LPVOID state) override
    {
        const DWORD expected = mMouse ? sizeof(DIMOUSESTATE) : 256;
        const HRESULT fallback = !state || size != expected ? DIERR_INVALIDPARAM : DI_OK;
        const HRESULT result = in().script.answer(mName + "GetDeviceState", std::to_string(size), fallback);
        // The fallback is tested as well as the result: a scripted DI_OK must not lead to a copy
        // into a null or wrongly sized buffer.
        if (result != DI_OK || fallback != DI_OK)
            return result;
        if (mMouse)
        {
            DIMOUSESTATE mouse{};
            // Reached only by successful reads, so a scripted failure does not use up a queued
            // mouse state. With an empty queue the zeroed state is delivered.
            if (!in().mouseStates.empty())
            {
                mouse = in().mouseStates.front();
                in().mouseStates.pop_front();
            }
            std::memcpy(state, &mouse, sizeof mouse);
        }
        else
            std::memcpy(state, in().keys.data(), 256);
        return DI_OK;
    }

private:
    bool mMouse;
    std::string mName;
    ULONG mReferences = 1;
    const DIDATAFORMAT* mFormat = nullptr;
    bool mAcquired = false;
};

// The fake's objects stay allocated until the next reset, so that a release too many is
// caught by its count instead of touching freed memory.
template <class T>
std::vector<std::unique_ptr<T>>& kept()
{
    // Each type T gets its own static list, so devices and inputs are kept apart.
    static std::vector<std::unique_ptr<T>> objects;
    return objects;
}

template <class T>
T* keep(T* object)
{
    // The list takes ownership; the returned pointer is for use only and must not be deleted.
    kept<T>().emplace_back(object);
    return object;
}

class Input final : public IDirectInput8A
{
public:
    Input() { ++in().liveInputs; }

    ULONG Release() override
    {
        if (mReferences == 0)
            return 0;
        const ULONG left = --mReferences + in().leakedInputReferences;
        in().script.log("Input.Release(" + std::to_string(left) + ")");
        if (mReferences == 0)
            --in().liveInputs;
        return left;
    }

    HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** created, IUnknown*) override
    {
        const bool mouse = device == GUID_SysMouse;
        const std::string kind = mouse ? "Mouse" : device == GUID_SysKeyboard ? "Keyboard" : "other";
        // An unknown device is refused by default, but a scripted result takes precedence over
        // that.
        const HRESULT result = in().script.answer("CreateDevice", kind, kind == "other" ? DIERR_DEVICENOTREG : DI_OK);
        if (!created)
            return result;
        *created = nullptr;
        // The flag allows a success without a device, for testing callers that check just the
        // result.
        if (result == DI_OK && !in().createDeviceGivesNull)
            *created = keep(new Device(mouse));
        return result;
    }

private:
    ULONG mReferences = 1;
};
} // namespace

namespace fake
{
Input& input()
{
    static Input state;
    return state;
}

void resetInput()
{
    // Frees the kept objects whether or not they were released, so pointers from before the reset
    // must not be used afterwards.
    kept<Device>().clear();
    // The leading colons select the DirectInput object above; plain Input means the state
    // structure in this namespace.
    kept<::Input>().clear();
    input() = Input{};
}
} // namespace fake

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID interfaceId, LPVOID* object, IUnknown*)
{
    const HRESULT fallback = interfaceId == IID_IDirectInput8A ? DI_OK : E_NOINTERFACE;
    const HRESULT result = in().script.answer("DirectInput8Create", fake::hex(version), fallback);
    if (!object)
        return result;
    *object = nullptr;
    // Converted to the interface before it becomes a void pointer, because the caller will read it
    // back as that interface.
    if (result == DI_OK && !in().createGivesNull)
        *object = static_cast<IDirectInput8A*>(keep(new Input));
    return result;
}
