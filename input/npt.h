#pragma once

// The input library's interfaces: key identifiers, the library, its mice and keyboards.

#include "graphics/pxttypes.h"

#include <set>

// A key of the library's own numbering, 1 (no key) to 95.
class NPTKeyID
{
public:
    NPTKeyID(int id) : mID(id) {}

    int value() const;
    bool invariant() const;

private:
    int mID;
};

// Cooperative modes of openMouse and openKeyboard.
constexpr int MIN_COOPERATIVE_MODE = 0;
constexpr int SHARED_COOPERATIVE_MODE = 1;
constexpr int EXCLUSIVE_COOPERATIVE_MODE = 2;
constexpr int MAX_COOPERATIVE_MODE = 3;

// Mouse buttons.
constexpr int MIN_BUTTON = 0;
constexpr int LEFT_BUTTON = 1;
constexpr int MIDDLE_BUTTON = 2;
constexpr int RIGHT_BUTTON = 3;
constexpr int MAX_BUTTON = 4;

class NPTMouse
{
public:
    virtual ~NPTMouse() noexcept(false) = default;

    virtual void setPosition(const PXTVector& position) = 0;
    virtual void setVelocity(const PXTVector& velocity) = 0;
    // As of the last update.
    virtual bool buttonIsDown(int button) const = 0;
    // Accumulated from velocity times motion at every update.
    virtual PXTVector position() const = 0;
};

class NPTKeyboard
{
public:
    virtual ~NPTKeyboard() noexcept(false) = default;

    // As of the last update; key 1 is never down.
    virtual bool keyIsDown(const NPTKeyID& key) const = 0;
};

class NPTLibrary
{
public:
    virtual ~NPTLibrary() noexcept(false) = default;

    virtual void closeKeyboard(NPTKeyboard* keyboard) = 0;
    virtual void closeMouse(NPTMouse* mouse) = 0;
    virtual NPTKeyboard* openKeyboard(int cooperativeMode) = 0;
    virtual NPTMouse* openMouse(int cooperativeMode, const PXTVector& position, const PXTVector& velocity) = 0;
    // Reads every open keyboard, then every open mouse.
    virtual void update() = 0;
    virtual std::set<NPTKeyboard*> keyboards() const = 0;
    virtual std::set<NPTMouse*> mice() const = 0;
};
