#pragma once

// The game's mouse and keyboard, and the character buffer that collects what the player types.

#include "core/kormessagehandler.h"
#include "graphics/pxttypes.h"

#include <string>

// Mouse velocities: (2, -2), (4, -4) and (6, -6).
constexpr int LOW_MOUSE_VELOCITY = 1;
constexpr int MEDIUM_MOUSE_VELOCITY = 2;
constexpr int HIGH_MOUSE_VELOCITY = 3;

// Collects up to 20 characters with codes 32 to 128; Backspace removes the last one.
class MKWCharacterBuffer : public KORMessageHandlerAdapter
{
public:
    // The text starts as one space.
    MKWCharacterBuffer();

    bool onCharacter(KORWindow& window, char character) override;
    bool onKeyDown(KORWindow& window, KORKeyID key) override;

    const std::string& text() const;
    void empty();

private:
    std::string mText;
};

// Opens the exclusive mouse at (0, 0) with the medium velocity and the shared keyboard, and adds
// the character buffer to the core's window.
void openInput();
// Removes the buffer, closes the keyboard and the mouse.
void closeInput();

// Button 1 to 3, as of the last update of the core.
bool mouseButtonIsDown(int button);
PXTVector mousePosition();
void setMousePosition(const PXTVector& position);
// LOW_MOUSE_VELOCITY, MEDIUM_MOUSE_VELOCITY or HIGH_MOUSE_VELOCITY.
void setMouseVelocity(int velocityID);

// The one buffer's text; the buffer collects during the whole run.
const std::string& characterBuffer();
void emptyCharacterBuffer();
