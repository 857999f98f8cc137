#pragma once

// What the contacts of the physics step mean for the game: sounds, explosions, splits, points,
// pill effects and damage to the shield.

#include "graphics/pxttypes.h"

#include <string>

class MKWBlob;
class MKWGameObject;
class MKWPill;

// A collision of two solid shapes, already pushed apart; pairs naming a dead object are ignored.
void handleBounce(MKWGameObject& a, MKWGameObject& b);
// An overlap with the shield; pairs naming a dead object are ignored.
void handleOverlap(MKWGameObject& a, MKWGameObject& b);

// An explosion at the object, of its size and colour.
void explode(const MKWGameObject& object);
// The velocities meet at 45 degrees or more.
bool bounceIsAudible(const MKWGameObject& a, const MKWGameObject& b);
// A blob hit by a bullet of its colour: split, explosion, death and points.
void burstBlob(MKWBlob& blob);
void burstAllBlobs();
void applyPillEffect(MKWPill& pill, MKWGameObject& bullet);
void awardPoints(const MKWGameObject& object, int points);
void showPointsLabel(const PXTVector& position, const PXTVector& velocity, int points);
int blobPoints(const MKWBlob& blob);
std::string pointsText(int points);
PXTColor pointsColor(int points);
