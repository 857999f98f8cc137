/*
 * Measures the time between updates and smooths it before it moves the game on. updateGameClock is
 * the one place where game time advances; the two getters only read its last result. openGameClock
 * must come first, since reset and update read the clock pointer unchecked.
 */
#include "game/mkwgameclock.h"

#include "foundation/tmesampler.h"

#include <deque>
#include <numeric>

namespace
{
struct MKWGameClock
{
    TMEClock* clock = nullptr;
    double lastReading = 0.0;
    std::deque<double> deltaHistory;
    double frameTime = 0.0;
    double gameTime = 0.0;
};

MKWGameClock fGameClock;
} // namespace

void openGameClock()
{
    fGameClock.clock = performanceClock();
    resetGameClock();
}

void resetGameClock()
{
    // A fresh reading keeps the time before the reset out of the first delta.
    fGameClock.lastReading = fGameClock.clock->currentTime();
    fGameClock.gameTime = 0.0;
    fGameClock.frameTime = 0.0;
    fGameClock.deltaHistory.clear();
}

void closeGameClock()
{
    fGameClock.clock = nullptr;
    fGameClock.deltaHistory.clear();
}

void updateGameClock()
{
    const double now = fGameClock.clock->currentTime();
    double delta = now - fGameClock.lastReading;
    // A stall of 2 s counts as 0.1 s, so objects do not leap ahead after it.
    if (delta > maxFrameDelta)
        delta = maxFrameDelta;
    fGameClock.lastReading = now;
    fGameClock.deltaHistory.push_back(delta);
    while (fGameClock.deltaHistory.size() > static_cast<std::size_t>(frameHistoryLength))
        fGameClock.deltaHistory.pop_front();
    const double sum = std::accumulate(fGameClock.deltaHistory.begin(), fGameClock.deltaHistory.end(), 0.0);
    // Deltas of 0.01 and 0.03 give a step of 0.02. The history holds at least the delta just
    // added, so the divisor is never 0.
    fGameClock.frameTime = sum / static_cast<double>(fGameClock.deltaHistory.size());
    fGameClock.gameTime += fGameClock.frameTime;
}

double gameTime()
{
    return fGameClock.gameTime;
}

double frameTime()
{
    return fGameClock.frameTime;
}
