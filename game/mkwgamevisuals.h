#pragma once

// What the play field draws without a body: the scenery, the score, the aim laser, the gun and
// the aim cursor.

#include "graphics/pxttypes.h"

class PXTLabel;
class PXTStream;

void openScenery();
void closeScenery();
bool sceneryIsInitialized();
// A new random angle.
void turnScenery();
// Scaled to 2010 x 2010, then turned.
void drawScenery();

void openScoreLabel();
// Destroys the two transforms, then the graphics label.
void closeScoreLabel();
// The score of the score counter, "%d".
void updateScoreLabel();
void drawScoreLabel();
const PXTLabel& scoreLabel();

void openLaser();
void closeLaser();
bool laserIsInitialized();
// Both ends at the centre.
void resetLaser();
void aimLaser(const PXTVector& from, const PXTVector& to);
void drawLaser();
PXTStream* laserStream();

void openGun();
void closeGun();
bool gunIsInitialized();
void drawGun();

void openCursor();
void closeCursor();
// The colour of a bullet of colour ID 1 to 4.
void colorCursor(int colorID);
void placeCursor(const PXTVector& position);
void drawCursor();
PXTStream* cursorStream();

// The mouse straight above the gun, at (0, 300).
void centerMouse();
