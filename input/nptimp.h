/*
 * Declares the DirectInput side of the input interfaces. NPTImp hands out its mice and keyboards
 * as base class pointers and refreshes them through update(), which those bases lack. Each device
 * object keeps the last state read for its queries.
 */
#pragma once

// The input library on DirectInput 8.

#include "input/npt.h"
#include "platform/dinput8.h"

#include <array>
#include <set>

// One byte for each DirectInput key code, the size that c_dfDIKeyboard calls for.
constexpr int DI_KEY_COUNT = 256;

class NPTMouseImp : public NPTMouse
{
public:
    NPTMouseImp(IDirectInput8A* directInput, HWND windowHandle, DWORD cooperativeFlags, const PXTVector& position,
                const PXTVector& velocity);
    ~NPTMouseImp() noexcept(false) override;

    void setPosition(const PXTVector& position) override;
    void setVelocity(const PXTVector& velocity) override;
    bool buttonIsDown(int button) const override;
    PXTVector position() const override;

    void update();
    bool invariant() const;

private:
    // Owned: created in the constructor, released in the destructor, and not NULL in between.
    IDirectInputDevice8A* mDevice;
    PXTVector mPosition;
    PXTVector mVelocity;
    // The three buttons are left, middle and right; 1 is down, 0 is up.
    BYTE mButton1;
    BYTE mButton2;
    BYTE mButton3;
};

class NPTKeyboardImp : public NPTKeyboard
{
public:
    NPTKeyboardImp(IDirectInput8A* directInput, HWND windowHandle, DWORD cooperativeFlags);
    ~NPTKeyboardImp() noexcept(false) override;

    bool keyIsDown(const NPTKeyID& key) const override;

    void update();
    bool invariant() const;

private:
    IDirectInputDevice8A* mDevice;
    // Indexed by DirectInput key code, not by NPTKeyID; bit 0x80 marks a key that is down.
    std::array<BYTE, DI_KEY_COUNT> mKeyStates;
};

class NPTImp : public NPTLibrary
{
public:
    explicit NPTImp(const HWND* windowHandle);
    // Keyboards and mice still open are neither closed nor deleted.
    ~NPTImp() noexcept(false) override;

    void closeKeyboard(NPTKeyboard* keyboard) override;
    void closeMouse(NPTMouse* mouse) override;
    NPTKeyboard* openKeyboard(int cooperativeMode) override;
    NPTMouse* openMouse(int cooperativeMode, const PXTVector& position, const PXTVector& velocity) override;
    void update() override;
    std::set<NPTKeyboard*> keyboards() const override;
    std::set<NPTMouse*> mice() const override;

    bool invariant() const;

private:
    bool isOpen(NPTKeyboard* keyboard) const;
    bool isOpen(NPTMouse* mouse) const;

    IDirectInput8A* mDirectInput;
    HWND mWindowHandle;
    // Open devices, from the open call until the matching close call deletes them.
    std::set<NPTMouse*> mMice;
    std::set<NPTKeyboard*> mKeyboards;
};
