#pragma once

// The lists of pills, bullets and blobs, their spawners, sweeps and draws, and the random
// colours of shells.

#include "physics/kinvector.h"

#include <vector>

class MKWBlob;
class MKWBullet;
class MKWPill;

extern const double fieldRadius;
extern const double pillSpawnDistance;
extern const double blobSpawnDistance;

// Owned, in creation order; a dead object stays until the next purge.
std::vector<MKWPill*>& pills();
std::vector<MKWBullet*>& bullets();
std::vector<MKWBlob*>& blobs();

// The game time at which the pill schedule is next consulted.
struct MKWGameTimer
{
    double time;
};
void createGameTimer(double time);
void deleteGameTimer();
MKWGameTimer* gameTimer();

bool pillsInvariant();
bool bulletsInvariant();

// Ticks every pill; consults the schedule about once a second.
void updatePills(double gameTime, double frameTime);
// The pills of the schedule's rows due at the game time rounded to a second.
void spawnPills(double gameTime);
void purgePills();
void drawPills();
void scalePillVelocities(double factor);
// Deletes every pill from the back.
void clearPills();

void tickBullets(double gameTime, double frameTime);
void purgeBullets();
// Deletes the bullets farther than 1600 from the centre.
void cullBullets();
void drawBullets();
void clearBullets();

// Ticks every blob, then adds large blobs until the blobs weigh the game time + 40.
void updateBlobs(double gameTime, double frameTime);
void purgeBlobs();
// Deletes the blobs farther than 16000 from the centre.
void cullBlobs();
void drawBlobs();
void scaleBlobVelocities(double factor);
void clearBlobs();
// Two blobs of the next smaller size along the blob's motion, or along its position at rest.
void splitBlob(const MKWBlob& blob);
void splitBlobAlong(const MKWBlob& blob, const KINVector& direction, double speed);

// A point on the circle of the distance that no shape of the physics system lies too near.
KINVector findSpawnPosition(double distance, double radius);
KINVector randomPointOnCircle(double radius);

// One of the colour IDs 1 to 4, equally likely.
int randomShellColor();
// The colour of the blob nearest to the centre, or a random shell colour without blobs.
int nearestBlobColor();
