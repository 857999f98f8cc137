#pragma once

// The work of the play-field machine's actions: draw, tick, reset, fire, reload and the two
// centre labels.

class MKWTimer;

constexpr double reloadDelay = 0.4;

void drawGame();
// tickGame, then the sweeps of what it finished.
void tickAction();
// Score, mouse, laser, clock, labels, gravity, explosions, shield, pills, bullets, clip and blobs.
void resetGame();
void fireGun();
void reloadGun();
void showGetReady();
void showGameOver();

// The game time from which the gun may reload.
double reloadTime();
// "Draw game" and "Tick game"; the reload time becomes 0.
void openGameTimers();
void closeGameTimers();
MKWTimer* tickTimer();
