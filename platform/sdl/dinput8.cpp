#include "platform/dinput8.h"

#include "platform/sdl/failures.h"
#include "platform/sdl/inputsnapshot.h"
#include "platform/sdl/keytables.h"
#include "platform/sdl/realpointer.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/windowregistry.h"

#include <cstring>
#include <set>
#include <string>

namespace
{
class Device;

std::set<Device*>& devices()
{
    static std::set<Device*> live;
    return live;
}

class Input final : public IDirectInput8A
{
public:
    ULONG AddRef() { return ++mReferences; }
    ULONG Release() override
    {
        const ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** created, IUnknown* outer) override;

private:
    ULONG mReferences = 1;
};

class Device final : public IDirectInputDevice8A
{
public:
    Device(Input* parent, bool mouse) : mParent(parent), mMouse(mouse)
    {
        // A device holds its parent, so a device left open keeps the parent's count above 0.
        mParent->AddRef();
        devices().insert(this);
    }

    ULONG Release() override
    {
        const ULONG left = --mReferences;
        if (left == 0)
        {
            Unacquire();
            devices().erase(this);
            mParent->Release();
            delete this;
        }
        return left;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override
    {
        if (mAcquired)
            return DIERR_ACQUIRED;
        if (format != (mMouse ? &c_dfDIMouse : &c_dfDIKeyboard))
            return DIERR_INVALIDPARAM;
        mFormat = format;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override
    {
        if (!sdlwindows::find(window))
            return E_HANDLE;
        const DWORD access = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
        const DWORD place = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
        if (access == 0 || access == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE) || place == 0 ||
            place == (DISCL_FOREGROUND | DISCL_BACKGROUND) || (flags & ~0x1Fu) != 0)
            return DIERR_INVALIDPARAM;
        mWindow = window;
        mFlags = flags;
        return DI_OK;
    }

    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override
    {
        if (!header || !(property == DIPROP_AXISMODE) || header->dwSize != sizeof(DIPROPDWORD) ||
            header->dwHeaderSize != sizeof(DIPROPHEADER) || header->dwObj != 0 || header->dwHow != DIPH_DEVICE)
            return DIERR_INVALIDPARAM;
        // Only relative axes exist here: the mouse reports motion, not a position.
        const DWORD mode = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (!mMouse || mode != DIPROPAXISMODE_REL)
            return DIERR_UNSUPPORTED;
        return DI_OK;
    }

    HRESULT Acquire() override
    {
        if (!mFormat || !mWindow)
            return DIERR_INVALIDPARAM;
        if (mAcquired)
            return DI_NOEFFECT;
        if (!sdlwindows::find(mWindow))
            return E_HANDLE;
        const WindowState state = windowStateOf(mWindow);
        if ((mFlags & DISCL_FOREGROUND) && (!state.focused || state.minimised))
            return DIERR_OTHERAPPHASPRIO;
        if (exclusiveMouse() && !captureMouse(true))
            return sdlfailures::described(std::string("Could not capture the mouse: ") + SDL_GetError());
        const sdlinput::Snapshot& s = sdlinput::snapshot();
        mReadX = s.motionX;
        mReadY = s.motionY;
        mReadMotions = s.motions;
        mReadPresses = s.presses;
        mReadWheel = s.wheel;
        if (exclusiveMouse())
        {
            // Where capturing left the pointer.
            const sdlinput::RealPointer pointer = sdlinput::realPointer(sdlWindowOf(mWindow));
            mPointerX = pointer.x;
            mPointerY = pointer.y;
        }
        mAcquired = true;
        mLost = false;
        return DI_OK;
    }

    HRESULT Unacquire() override
    {
        if (!mAcquired)
            return DI_NOEFFECT;
        release();
        return DI_OK;
    }

    HRESULT Poll() override { return mAcquired ? DI_NOEFFECT : DIERR_NOTACQUIRED; }

    HRESULT GetDeviceState(DWORD size, LPVOID state) override
    {
        if (!state || !mFormat || size != mFormat->dwDataSize)
            return DIERR_INVALIDPARAM;
        if (!mAcquired)
            return mLost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
        const sdlinput::Snapshot& s = sdlinput::snapshot();
        if (mMouse)
        {
            DIMOUSESTATE mouse = readMouse();
            std::memcpy(state, &mouse, sizeof mouse);
        }
        else
        {
            auto* bytes = static_cast<BYTE*>(state);
            std::memset(bytes, 0, 256);
            for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
                if (s.keys[scancode])
                    if (const BYTE dik = sdlkeys::dikCode(static_cast<SDL_Scancode>(scancode)))
                        bytes[dik] = 0x80;
        }
        return DI_OK;
    }

    // The focus left the device's window: the next read reports the loss.
    void lose(HWND window)
    {
        if (mAcquired && window == mWindow)
        {
            release();
            mLost = true;
        }
    }

private:
    ~Device() override = default;

    bool exclusiveMouse() const { return mMouse && (mFlags & DISCL_EXCLUSIVE); }

    // Motion and buttons since the last read.
    DIMOUSESTATE readMouse()
    {
        const sdlinput::RealPointer pointer = sdlinput::realPointer(sdlWindowOf(mWindow));
        const sdlinput::Snapshot& s = sdlinput::snapshot();
        DIMOUSESTATE mouse{};
        mouse.lX = static_cast<LONG>(s.motionX - mReadX);
        mouse.lY = static_cast<LONG>(s.motionY - mReadY);
        mouse.lZ = static_cast<LONG>((s.wheel - mReadWheel) * 120);
        if (exclusiveMouse())
        {
            // The captured mouse's events carry the devices' relative motion only: a pointer put at
            // a place (a warp, as remote desktops and input tools do) moves without them. Its
            // motion is taken from the position when no motion event came since the last read and
            // none waits for the next, so that one motion is not counted twice.
            SDL_PumpEvents();
            if (s.motions == mReadMotions && !SDL_HasEvent(SDL_MOUSEMOTION))
            {
                mouse.lX = pointer.x - mPointerX;
                mouse.lY = pointer.y - mPointerY;
            }
            mPointerX = pointer.x;
            mPointerY = pointer.y;
        }
        mReadX = s.motionX;
        mReadY = s.motionY;
        mReadMotions = s.motions;
        mReadWheel = s.wheel;

        // Held is what the system holds now, where it tells; a press since the last read counts
        // even when it was let go again before this read.
        const Uint32 held = (pointer.buttons & pointer.knownButtons) | (s.buttons & ~pointer.knownButtons);
        const int buttons[4] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1};
        for (int i = 0; i < 4; ++i)
        {
            const int b = buttons[i];
            const bool pressed = s.presses[b - 1] != mReadPresses[b - 1];
            mouse.rgbButtons[i] = (held & SDL_BUTTON(b)) || pressed ? 0x80 : 0;
        }
        mReadPresses = s.presses;
        return mouse;
    }

    static bool captureMouse(bool on)
    {
        if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0)
            return true;
        // Without relative motion from the window system, warp the cursor instead.
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
        return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
    }

    void release()
    {
        if (exclusiveMouse())
            captureMouse(false);
        mAcquired = false;
    }

    Input* mParent;
    bool mMouse;
    ULONG mReferences = 1;
    const DIDATAFORMAT* mFormat = nullptr;
    HWND mWindow = nullptr;
    DWORD mFlags = 0;
    bool mAcquired = false;
    bool mLost = false;
    std::int64_t mReadX = 0, mReadY = 0, mReadWheel = 0;
    std::uint64_t mReadMotions = 0;
    std::array<std::uint64_t, 32> mReadPresses{};
    int mPointerX = 0, mPointerY = 0; // the exclusive mouse's pointer at the last read
};

HRESULT Input::CreateDevice(REFGUID device, IDirectInputDevice8A** created, IUnknown* outer)
{
    if (!created)
        return E_POINTER;
    *created = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (!(device == GUID_SysMouse) && !(device == GUID_SysKeyboard))
        return DIERR_DEVICENOTREG;
    *created = new Device(this, device == GUID_SysMouse);
    return DI_OK;
}
} // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID interfaceId, LPVOID* object, IUnknown* outer)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (!(interfaceId == IID_IDirectInput8A))
        return E_NOINTERFACE;
    if (version != DIRECTINPUT_VERSION)
        return DIERR_INVALIDPARAM;
    *object = static_cast<IDirectInput8A*>(new Input);
    return DI_OK;
}

void sdlinput::focusLost(HWND window)
{
    // A button let go in another program's window is never reported here.
    snapshot().buttons = 0;
    for (Device* device : devices())
        device->lose(window);
}
