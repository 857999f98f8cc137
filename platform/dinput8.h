/*
 * Declares the types, result codes and key indices through which a program polls the mouse and
 * keyboard. DirectInput8Create yields the root object, whose CreateDevice yields one device for
 * each GUID asked for. A device is given its data format, cooperative level and properties first,
 * then acquired, and then read again and again with GetDeviceState. When a read reports lost
 * input, the device has to be acquired again before reads can succeed.
 */
#pragma once

// The DirectInput 8 subset: the system mouse and keyboard, read by polling.

#include "platform/com.h"

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

constexpr HRESULT DI_OK = S_OK;
// A success code: SUCCEEDED accepts it, but a comparison with DI_OK does not.
constexpr HRESULT DI_NOEFFECT = S_FALSE;
// Has the same value as DI_NOEFFECT, so only the call that returned it tells the two apart.
constexpr HRESULT DI_PROPNOEFFECT = S_FALSE;
constexpr HRESULT DIERR_OTHERAPPHASPRIO = E_ACCESSDENIED;
// The literal has its top bit set and does not fit a signed 32-bit HRESULT. The cast makes it
// negative, which is what FAILED tests for.
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DIERR_DEVICENOTREG = REGDB_E_CLASSNOTREG;
constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);

inline constexpr IID IID_IDirectInput8A = {0x4d1e0001, 0x4d1e, 0x0001, {0x49, 0x4e, 0x50, 0x55, 0x54, 0x38, 0x00, 0x01}};
inline constexpr GUID GUID_SysMouse = {0x4d1e0002, 0x4d1e, 0x0002, {0x4d, 0x4f, 0x55, 0x53, 0x45, 0x00, 0x00, 0x02}};
inline constexpr GUID GUID_SysKeyboard = {0x4d1e0003, 0x4d1e, 0x0003, {0x4b, 0x45, 0x59, 0x53, 0x00, 0x00, 0x00, 0x03}};
inline constexpr GUID DIPROP_AXISMODE = {0x4d1e0004, 0x4d1e, 0x0004, {0x41, 0x58, 0x49, 0x53, 0x00, 0x00, 0x00, 0x04}};

// Cooperative levels: one of exclusive/non-exclusive and one of foreground/background.
constexpr DWORD DISCL_EXCLUSIVE = 0x01;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x02;
constexpr DWORD DISCL_FOREGROUND = 0x04;
constexpr DWORD DISCL_BACKGROUND = 0x08;
// Added to one flag of each pair, not used in place of one: non-exclusive, foreground and this
// give 0x02 | 0x04 | 0x10 = 0x16.
constexpr DWORD DISCL_NOWINKEY = 0x10;

// The two standard data formats; devices know them by address.
struct DIDATAFORMAT
{
    DWORD dwSize;
    DWORD dwDataSize; // bytes of the state that GetDeviceState fills
};
// Must stay inline: a plain constexpr object would have a separate address in each source file,
// and a device that recognises the format by address would not match it. The 16 is the size of
// DIMOUSESTATE.
inline constexpr DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), 16};
// One byte for each possible key code, 0 to 255.
inline constexpr DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};

struct DIPROPHEADER
{
    // Size of the whole property structure, header included: 20 for a DIPROPDWORD, while
    // dwHeaderSize is 16.
    DWORD dwSize;
    DWORD dwHeaderSize;
    // Zero when dwHow is DIPH_DEVICE, as the property then concerns the whole device.
    DWORD dwObj;
    DWORD dwHow;
};
struct DIPROPDWORD
{
    // Stays the first member, so that the address of the header passed to SetProperty is also the
    // address of the whole structure.
    DIPROPHEADER diph;
    DWORD dwData;
};
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPROPAXISMODE_ABS = 0;
constexpr DWORD DIPROPAXISMODE_REL = 1;

struct DIMOUSESTATE
{
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[4]; // 0 left, 1 right, 2 middle, 3 fourth; bit 7 = held
};
// Three 4-byte axes and four button bytes make 16, the size promised by c_dfDIMouse; a 16-byte
// header and one DWORD make 20.
static_assert(sizeof(DIMOUSESTATE) == 16 && sizeof(DIPROPDWORD) == 20 && sizeof(DIPROPHEADER) == 16);

struct IDirectInputDevice8A : IUnknown
{
    // DirectInput wants the format, the cooperative level and the axis mode set while the device
    // is not acquired.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;
    // Foreground devices: DIERR_OTHERAPPHASPRIO while the window has no input focus or is
    // minimised; DI_NOEFFECT when already acquired.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT Poll() = 0;
    // The mouse: motion since the last read and the buttons; the keyboard: 256 key bytes by DIK
    // code. DIERR_INPUTLOST once the focus was lost since the Acquire.
    virtual HRESULT GetDeviceState(DWORD size, LPVOID state) = 0;
};

struct IDirectInput8A : IUnknown
{
    // The last argument is for COM aggregation and is normally null.
    virtual HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** created, IUnknown* outer) = 0;
};

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID interfaceId, LPVOID* object, IUnknown* outer);

// Keyboard state indices (DIK codes).
constexpr int DIK_ESCAPE = 0x01;
constexpr int DIK_1 = 0x02;
constexpr int DIK_2 = 0x03;
constexpr int DIK_3 = 0x04;
constexpr int DIK_4 = 0x05;
constexpr int DIK_5 = 0x06;
constexpr int DIK_6 = 0x07;
constexpr int DIK_7 = 0x08;
constexpr int DIK_8 = 0x09;
constexpr int DIK_9 = 0x0A;
// Codes follow key positions, not digit values: 1 to 9 are the digit plus one, but 0 comes after
// 9. Subtracting one from DIK_1 would give DIK_ESCAPE.
constexpr int DIK_0 = 0x0B;
constexpr int DIK_MINUS = 0x0C;
constexpr int DIK_EQUALS = 0x0D;
constexpr int DIK_BACK = 0x0E;
constexpr int DIK_TAB = 0x0F;
constexpr int DIK_Q = 0x10;
constexpr int DIK_W = 0x11;
constexpr int DIK_E = 0x12;
constexpr int DIK_R = 0x13;
constexpr int DIK_T = 0x14;
constexpr int DIK_Y = 0x15;
constexpr int DIK_U = 0x16;
constexpr int DIK_I = 0x17;
constexpr int DIK_O = 0x18;
constexpr int DIK_P = 0x19;
constexpr int DIK_RETURN = 0x1C;
constexpr int DIK_LCONTROL = 0x1D;
constexpr int DIK_A = 0x1E;
constexpr int DIK_S = 0x1F;
constexpr int DIK_D = 0x20;
constexpr int DIK_F = 0x21;
constexpr int DIK_G = 0x22;
constexpr int DIK_H = 0x23;
constexpr int DIK_J = 0x24;
constexpr int DIK_K = 0x25;
constexpr int DIK_L = 0x26;
constexpr int DIK_LSHIFT = 0x2A;
constexpr int DIK_Z = 0x2C;
constexpr int DIK_X = 0x2D;
constexpr int DIK_C = 0x2E;
constexpr int DIK_V = 0x2F;
constexpr int DIK_B = 0x30;
constexpr int DIK_N = 0x31;
constexpr int DIK_M = 0x32;
constexpr int DIK_PERIOD = 0x34;
constexpr int DIK_RSHIFT = 0x36;
constexpr int DIK_MULTIPLY = 0x37;
constexpr int DIK_LMENU = 0x38;
constexpr int DIK_SPACE = 0x39;
constexpr int DIK_CAPITAL = 0x3A;
constexpr int DIK_F1 = 0x3B;
constexpr int DIK_F2 = 0x3C;
constexpr int DIK_F3 = 0x3D;
constexpr int DIK_F4 = 0x3E;
constexpr int DIK_F5 = 0x3F;
constexpr int DIK_F6 = 0x40;
constexpr int DIK_F7 = 0x41;
constexpr int DIK_F8 = 0x42;
constexpr int DIK_F9 = 0x43;
constexpr int DIK_F10 = 0x44;
constexpr int DIK_NUMLOCK = 0x45;
constexpr int DIK_SCROLL = 0x46;
// The keypad runs in rows from the top, 7 8 9, 4 5 6, 1 2 3, then 0, with minus and plus between,
// so a digit can't be computed from one offset.
constexpr int DIK_NUMPAD7 = 0x47;
constexpr int DIK_NUMPAD8 = 0x48;
constexpr int DIK_NUMPAD9 = 0x49;
constexpr int DIK_SUBTRACT = 0x4A;
constexpr int DIK_NUMPAD4 = 0x4B;
constexpr int DIK_NUMPAD5 = 0x4C;
constexpr int DIK_NUMPAD6 = 0x4D;
constexpr int DIK_ADD = 0x4E;
constexpr int DIK_NUMPAD1 = 0x4F;
constexpr int DIK_NUMPAD2 = 0x50;
constexpr int DIK_NUMPAD3 = 0x51;
constexpr int DIK_NUMPAD0 = 0x52;
constexpr int DIK_DECIMAL = 0x53;
constexpr int DIK_F11 = 0x57;
constexpr int DIK_F12 = 0x58;
constexpr int DIK_NUMPADEQUALS = 0x8D;
constexpr int DIK_NUMPADENTER = 0x9C;
// The left key's code with bit 7 set: 0x1D | 0x80 = 0x9D. DIK_NUMPADENTER relates to DIK_RETURN
// and DIK_UP to DIK_NUMPAD8 in the same way, so the state array needs all 256 entries.
constexpr int DIK_RCONTROL = 0x9D;
constexpr int DIK_DIVIDE = 0xB5;
constexpr int DIK_SYSRQ = 0xB7;
constexpr int DIK_RMENU = 0xB8;
constexpr int DIK_PAUSE = 0xC5;
constexpr int DIK_HOME = 0xC7;
constexpr int DIK_UP = 0xC8;
constexpr int DIK_PRIOR = 0xC9;
constexpr int DIK_LEFT = 0xCB;
constexpr int DIK_RIGHT = 0xCD;
constexpr int DIK_END = 0xCF;
constexpr int DIK_DOWN = 0xD0;
constexpr int DIK_NEXT = 0xD1;
constexpr int DIK_INSERT = 0xD2;
constexpr int DIK_DELETE = 0xD3;
