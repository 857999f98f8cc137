#pragma once

// The gun's clip: a row of shells whose front one gives the colour of the next bullet.

#include <deque>

class PXTSprite;
class PXTTransform;

constexpr float shellDiameter = 2.0f * 10.0f;
constexpr float shellSpacing = shellDiameter;

struct MKWShell
{
    int colorID;
    PXTSprite* sprite;
};

// A shell of colour ID 1 to 4, with the frame of a bullet of that colour.
MKWShell* createShell(int colorID);
// Its sprite first, then the record.
void deleteShell(MKWShell* shell);

// The transforms and two shells of random colours.
void openClip();
// Destroys the transforms; the clip must be cleared first.
void closeClip();
bool clipInvariant();
// The back shell at x = -20, each next one 20 further, the front one last; turned by the rotation.
void drawClip();

// Front = the shell fired next.
std::deque<MKWShell*>& clip();
PXTTransform* clipRotation();
// Adds a shell of the colour at the back.
void loadShell(int colorID);
// Deletes the front shell.
void dropFrontShell();
// Deletes every shell from the back.
void clearClip();
// Two shells of random colours at the back.
void refillClip();
