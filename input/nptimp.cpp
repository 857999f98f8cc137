/*
 * Reads mice and keyboards through DirectInput 8. NPTImp owns the DirectInput object and two sets
 * of open devices, and its open methods pass that object, the window handle and the translated
 * cooperative flags to a new device. Each device is configured in its constructor while still
 * unacquired; every update then tries to acquire, poll and read it, in that order, through the
 * helper functions at the top. Queries answer from the stored result, so buttons and keys change
 * only in update.
 */
#include "input/nptimp.h"

#include "foundation/dbgexception.h"
#include "platform/dxerr8.h"

#include <new>

namespace
{
// Both modes work only while the window is in the foreground, and both turn off the Windows logo
// key. Any value but EXCLUSIVE_COOPERATIVE_MODE yields the shared flags, so the open methods check
// the range themselves.
DWORD cooperativeFlags(int cooperativeMode)
{
    return cooperativeMode == EXCLUSIVE_COOPERATIVE_MODE ? DISCL_FOREGROUND | DISCL_EXCLUSIVE | DISCL_NOWINKEY
                                                         : DISCL_FOREGROUND | DISCL_NONEXCLUSIVE | DISCL_NOWINKEY;
}

// The DirectInput key code of every key identifier; 0 for id 1, which is no key.
constexpr int keyCodes[96] = {
    0, 0,
    DIK_0, DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9,
    DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I, DIK_J, DIK_K, DIK_L, DIK_M,
    DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R, DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z,
    DIK_BACK, DIK_CAPITAL, DIK_EQUALS, DIK_MINUS, DIK_LCONTROL, DIK_LMENU, DIK_LSHIFT, DIK_RCONTROL, DIK_RMENU,
    DIK_RSHIFT, DIK_RETURN, DIK_SPACE, DIK_TAB, DIK_PERIOD,
    DIK_F1, DIK_F2, DIK_F3, DIK_F4, DIK_F5, DIK_F6, DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_F11, DIK_F12,
    DIK_PAUSE, DIK_SCROLL, DIK_SYSRQ, DIK_ADD, DIK_SUBTRACT, DIK_MULTIPLY, DIK_DIVIDE, DIK_DECIMAL, DIK_NUMLOCK,
    DIK_NUMPAD0, DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4, DIK_NUMPAD5, DIK_NUMPAD6, DIK_NUMPAD7,
    DIK_NUMPAD8, DIK_NUMPAD9, DIK_NUMPADENTER, DIK_NUMPADEQUALS,
    DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT, DIK_DELETE, DIK_END, DIK_HOME, DIK_INSERT, DIK_NEXT, DIK_PRIOR,
    DIK_ESCAPE,
};

// Callers first sort out the codes they accept; whatever arrives here counts as an error.
void reportFailure(HRESULT result)
{
    DBG_ERROR(DXGetErrorDescription8A(result));
}

// On success *device holds the one reference that release() later gives back.
void createDevice(IDirectInput8A* directInput, REFGUID kind, IDirectInputDevice8A** device)
{
    DBG_ASSERT("Valid direct input pointer." && directInput);
    DBG_ASSERT("Valid device pointer." && device);
    const HRESULT result = directInput->CreateDevice(kind, device, NULL);
    if (result != DI_OK)
        reportFailure(result);
    DBG_ASSERT("Valid direct inpuput mouse device pointer." && *device);
}

void setDataFormat(IDirectInputDevice8A* device, const DIDATAFORMAT* dataFormat)
{
    DBG_ASSERT("Valid device pointer." && device);
    DBG_ASSERT("Valid data format pointer." && dataFormat);
    // The format fixes the layout GetDeviceState writes, so it must match the buffer given to
    // readState: c_dfDIMouse goes with DIMOUSESTATE, c_dfDIKeyboard with 256 bytes. A device
    // without a format cannot be acquired.
    const HRESULT result = device->SetDataFormat(dataFormat);
    if (result != DI_OK)
        reportFailure(result);
}

void setCooperativeLevel(IDirectInputDevice8A* device, HWND windowHandle, DWORD flags)
{
    DBG_ASSERT("Valid device pointer." && device);
    DBG_ASSERT("Valid window handle." && (windowHandle != NULL));
    const HRESULT result = device->SetCooperativeLevel(windowHandle, flags);
    if (result != DI_OK)
        reportFailure(result);
}

// Makes the axes report motion since the previous read, which NPTMouseImp::update relies on when
// it adds the motion up. The property must be set while the device is unacquired.
void setRelativeAxes(IDirectInputDevice8A* device)
{
    DBG_ASSERT("Valid device pointer." && device);
    DIPROPDWORD property;
    // dwSize covers the whole structure, dwHeaderSize just the header inside it.
    property.diph.dwSize = sizeof(DIPROPDWORD);
    property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    // DIPH_DEVICE addresses the device as a whole, and dwObj must then be 0.
    property.diph.dwObj = 0;
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = DIPROPAXISMODE_REL;
    const HRESULT result = device->SetProperty(DIPROP_AXISMODE, &property.diph);
    if (result != DI_OK && result != DI_PROPNOEFFECT)
        reportFailure(result);
}

// False when another application has the device.
bool acquire(IDirectInputDevice8A* device)
{
    DBG_ASSERT("Valid device pointer." && device);
    // Repeated at every update, since a foreground device is lost when its window leaves the
    // foreground and has to be taken again later. DI_NOEFFECT means that it is still acquired.
    const HRESULT result = device->Acquire();
    if (result == DIERR_OTHERAPPHASPRIO)
        return false;
    if (result != DI_OK && result != DI_NOEFFECT)
        reportFailure(result);
    return true;
}

void poll(IDirectInputDevice8A* device)
{
    DBG_ASSERT("Valid device pointer." && device);
    // Devices that need no polling answer DI_NOEFFECT. Lost input is let through because the
    // readState that follows turns it into false.
    const HRESULT result = device->Poll();
    if (result != DI_OK && result != DI_NOEFFECT && result != DIERR_INPUTLOST)
        reportFailure(result);
}

// False when the input was lost or is not ready yet.
bool readState(IDirectInputDevice8A* device, DWORD size, void* state)
{
    DBG_ASSERT("Valid device pointer." && device);
    DBG_ASSERT("Valid state pointer." && state);
    const HRESULT result = device->GetDeviceState(size, state);
    if (result == DIERR_INPUTLOST || result == E_PENDING)
        return false;
    if (result != DI_OK)
        reportFailure(result);
    return true;
}

void unacquire(IDirectInputDevice8A* device)
{
    DBG_ASSERT("Valid device pointer." && device);
    const HRESULT result = device->Unacquire();
    if (result != DI_OK && result != DI_NOEFFECT)
        DBG_ERROR("Unknown direct input error.");
}

void release(IDirectInputDevice8A* device)
{
    DBG_ASSERT("Valid device pointer." && device);
    // Release returns the remaining count; anything above 0 means that another holder still has
    // the device.
    const ULONG deviceReferenceCount = device->Release();
    DBG_ASSERT("Reference count is zero, device is destroyed." && (deviceReferenceCount == 0));
}
} // namespace

// The format, cooperative level and axis mode are all set before the first acquire, because
// DirectInput rejects these changes on an acquired device.
NPTMouseImp::NPTMouseImp(IDirectInput8A* directInput, HWND windowHandle, DWORD cooperativeFlags,
                         const PXTVector& position, const PXTVector& velocity)
    : mDevice(NULL), mPosition(position), mVelocity(velocity), mButton1(0), mButton2(0), mButton3(0)
{
    createDevice(directInput, GUID_SysMouse, &mDevice);
    setDataFormat(mDevice, &c_dfDIMouse);
    setCooperativeLevel(mDevice, windowHandle, cooperativeFlags);
    setRelativeAxes(mDevice);
    DBG_ASSERT(invariant());
}

NPTMouseImp::~NPTMouseImp() noexcept(false)
{
    DBG_ASSERT(invariant());
    unacquire(mDevice);
    release(mDevice);
}

void NPTMouseImp::setPosition(const PXTVector& position)
{
    DBG_ASSERT(invariant());
    mPosition = position;
}

void NPTMouseImp::setVelocity(const PXTVector& velocity)
{
    DBG_ASSERT(invariant());
    // Applies to motion read from now on; the position already reached is not rescaled.
    mVelocity = velocity;
}

bool NPTMouseImp::buttonIsDown(int button) const
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid mouse button." && (MIN_BUTTON < button) && (button < MAX_BUTTON));
    switch (button)
    {
    case LEFT_BUTTON: return mButton1 != 0;
    case MIDDLE_BUTTON: return mButton2 != 0;
    // The range check above leaves only RIGHT_BUTTON for this case.
    default: return mButton3 != 0;
    }
}

PXTVector NPTMouseImp::position() const
{
    DBG_ASSERT(invariant());
    return mPosition;
}

void NPTMouseImp::update()
{
    DBG_ASSERT(invariant());
    // Cleared first, so that both early returns leave the buttons up. The position then stays
    // where it was.
    mButton1 = 0;
    mButton2 = 0;
    mButton3 = 0;
    if (!acquire(mDevice))
        return;
    poll(mDevice);
    DIMOUSESTATE state{};
    if (!readState(mDevice, sizeof(DIMOUSESTATE), &state))
        return;
    // With x at 100, a velocity of 0.5 and a motion of 8, x becomes 104. Nothing here bounds the
    // result.
    mPosition = PXTVector(mPosition.x() + mVelocity.x() * static_cast<float>(state.lX),
                          mPosition.y() + mVelocity.y() * static_cast<float>(state.lY));
    // The high bit, 0x80, marks a pressed button. DirectInput orders them left, right, middle, but
    // the identifiers run left, middle, right, so indexes 1 and 2 cross over.
    mButton1 = (state.rgbButtons[0] & 0x80) ? 1 : 0;
    mButton2 = (state.rgbButtons[2] & 0x80) ? 1 : 0;
    mButton3 = (state.rgbButtons[1] & 0x80) ? 1 : 0;
}

bool NPTMouseImp::invariant() const
{
    return mDevice != NULL;
}

// Follows the mouse's sequence without the axis mode. The zeroed states make every key up before
// the first update.
NPTKeyboardImp::NPTKeyboardImp(IDirectInput8A* directInput, HWND windowHandle, DWORD cooperativeFlags)
    : mDevice(NULL), mKeyStates{}
{
    createDevice(directInput, GUID_SysKeyboard, &mDevice);
    setDataFormat(mDevice, &c_dfDIKeyboard);
    setCooperativeLevel(mDevice, windowHandle, cooperativeFlags);
    DBG_ASSERT(invariant());
}

NPTKeyboardImp::~NPTKeyboardImp() noexcept(false)
{
    DBG_ASSERT(invariant());
    unacquire(mDevice);
    release(mDevice);
}

bool NPTKeyboardImp::keyIsDown(const NPTKeyID& key) const
{
    DBG_ASSERT(invariant());
    const int id = key.value();
    // Without this, id 1 would map to code 0 and read a byte that belongs to no key.
    if (id == 1)
        return false;
    // Id 12, for example, is DIK_A, which is 0x1E, so byte 30 is tested; id 95 is DIK_ESCAPE and
    // tests byte 1.
    const int keyStateIndex = keyCodes[id];
    DBG_ASSERT("Valid keyStateIndex." && (0 <= keyStateIndex) && (keyStateIndex < DI_KEY_COUNT));
    return (mKeyStates[keyStateIndex] & 0x80) != 0;
}

void NPTKeyboardImp::update()
{
    DBG_ASSERT(invariant());
    // Keys count as up while the device cannot be acquired, so none stays down after the window
    // loses the foreground.
    mKeyStates.fill(0);
    if (!acquire(mDevice))
        return;
    poll(mDevice);
    // Read aside, so that a failed read leaves every key up.
    std::array<BYTE, DI_KEY_COUNT> keyStates{};
    if (readState(mDevice, DI_KEY_COUNT, keyStates.data()))
        mKeyStates = keyStates;
}

bool NPTKeyboardImp::invariant() const
{
    return mDevice != NULL;
}

NPTImp::NPTImp(const HWND* windowHandle) : mDirectInput(NULL), mWindowHandle(NULL)
{
    DBG_ASSERT("Valid window handle pointer." && windowHandle);
    // The handle itself is copied, so windowHandle has to stay valid only during this call.
    mWindowHandle = *windowHandle;
    DBG_ASSERT("Valid window handle." && (mWindowHandle != NULL));
    // DirectInput8Create writes through a void**, hence this local; asking for IID_IDirectInput8A
    // is what makes the cast below correct.
    void* directInput = NULL;
    const HRESULT result =
        DirectInput8Create(GetModuleHandleA(NULL), DIRECTINPUT_VERSION, IID_IDirectInput8A, &directInput, NULL);
    if (result != DI_OK)
        reportFailure(result);
    mDirectInput = static_cast<IDirectInput8A*>(directInput);
    DBG_ASSERT("Valid direct input pointer." && mDirectInput);
    DBG_ASSERT(invariant());
}

NPTImp::~NPTImp() noexcept(false)
{
    DBG_ASSERT(invariant());
    const ULONG directInputReferenceCount = mDirectInput->Release();
    DBG_ASSERT("No references left to direct input, i.e. object destroyed." && (directInputReferenceCount == 0));
    mDirectInput = NULL;
    mWindowHandle = NULL;
}

void NPTImp::closeKeyboard(NPTKeyboard* keyboard)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid keyboard pointer." && keyboard);
    DBG_ASSERT("Open keyboard." && isOpen(keyboard));
    // Removed before the delete, so that update does not meet a freed keyboard. The caller's
    // pointer is dead afterwards.
    mKeyboards.erase(keyboard);
    delete keyboard;
    DBG_ASSERT(invariant());
}

void NPTImp::closeMouse(NPTMouse* mouse)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid mouse pointer." && mouse);
    DBG_ASSERT("Open mouse." && isOpen(mouse));
    mMice.erase(mouse);
    // The virtual destructor leads to ~NPTMouseImp, which unacquires and releases the device.
    delete mouse;
    DBG_ASSERT(invariant());
}

NPTKeyboard* NPTImp::openKeyboard(int cooperativeMode)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid cooperative mode." && (MIN_COOPERATIVE_MODE < cooperativeMode) &&
               (cooperativeMode < MAX_COOPERATIVE_MODE));
    NPTKeyboardImp* keyboard =
        new (std::nothrow) NPTKeyboardImp(mDirectInput, mWindowHandle, cooperativeFlags(cooperativeMode));
    DBG_ASSERT("Direct input keyboard created successfully." && keyboard);
    // The set marks the keyboard as open: update reads it and closeKeyboard accepts it from here
    // on.
    mKeyboards.insert(keyboard);
    DBG_ASSERT(invariant());
    return keyboard;
}

NPTMouse* NPTImp::openMouse(int cooperativeMode, const PXTVector& position, const PXTVector& velocity)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("Valid cooperative mode." && (MIN_COOPERATIVE_MODE < cooperativeMode) &&
               (cooperativeMode < MAX_COOPERATIVE_MODE));
    NPTMouseImp* mouse = new (std::nothrow)
        NPTMouseImp(mDirectInput, mWindowHandle, cooperativeFlags(cooperativeMode), position, velocity);
    DBG_ASSERT("Direct input mouse created successfully." && mouse);
    mMice.insert(mouse);
    DBG_ASSERT(invariant());
    return mouse;
}

void NPTImp::update()
{
    DBG_ASSERT(invariant());
    // Only this library fills the sets, with its own kinds.
    for (NPTKeyboard* keyboard : mKeyboards)
        static_cast<NPTKeyboardImp*>(keyboard)->update();
    for (NPTMouse* mouse : mMice)
        static_cast<NPTMouseImp*>(mouse)->update();
    DBG_ASSERT(invariant());
}

std::set<NPTKeyboard*> NPTImp::keyboards() const
{
    DBG_ASSERT(invariant());
    // A copy, so a caller can close keyboards while walking the result.
    return mKeyboards;
}

std::set<NPTMouse*> NPTImp::mice() const
{
    DBG_ASSERT(invariant());
    return mMice;
}

bool NPTImp::invariant() const
{
    return (mWindowHandle != NULL) && (mDirectInput != NULL);
}

// Compares pointers only, without following the one given.
bool NPTImp::isOpen(NPTKeyboard* keyboard) const
{
    return mKeyboards.find(keyboard) != mKeyboards.end();
}

bool NPTImp::isOpen(NPTMouse* mouse) const
{
    return mMice.find(mouse) != mMice.end();
}
