#pragma once

// The play field's clock: each update adds the mean of the last 60 frame deltas, each clamped
// to 0.1 s, to the game time.

constexpr double maxFrameDelta = 0.1;
constexpr int frameHistoryLength = 60;

// The performance clock; both times 0.0 and an empty history.
void openGameClock();
// Last reading := now, both times 0.0, the history emptied.
void resetGameClock();
// The clock becomes none.
void closeGameClock();
void updateGameClock();

double gameTime();
// The step length of the next tick.
double frameTime();
