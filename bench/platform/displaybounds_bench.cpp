// What a full-screen window costs to keep on the display's current bounds: a look at the server, the
// answer of the last look (as every frame asks it), and a device released and made again on a window
// that stays full screen. Run it on a display (scripts/with-display build/bench/platform/displaybounds_bench).

#include "bench/platform/fullscreenwindow.h"
#include "platform/d3d8.h"
#include "platform/sdl/displaybounds.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

namespace
{
void boundsFromTheServer(benchmark::State& state)
{
    FullScreenWindow screen;
    SDL_Rect bounds;
    for (auto _ : state)
        benchmark::DoNotOptimize(displayBounds(0, &bounds));
}
BENCHMARK(boundsFromTheServer)->Unit(benchmark::kMicrosecond);

void boundsOfTheLastLook(benchmark::State& state)
{
    FullScreenWindow screen;
    SDL_Rect bounds;
    for (auto _ : state)
        benchmark::DoNotOptimize(recentDisplayBounds(0, &bounds));
    state.SetLabel("a look at the server each half second");
}
BENCHMARK(boundsOfTheLastLook)->Unit(benchmark::kMicrosecond);

// What the device does to its window each frame, the display's bounds included.
void cooperativeLevel(benchmark::State& state)
{
    FullScreenWindow screen;
    if (!screen.device)
        return state.SkipWithError("no device");
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.device->TestCooperativeLevel());
}
BENCHMARK(cooperativeLevel)->Unit(benchmark::kMicrosecond);

// As after a loss: the device released and made again while the window stays full screen.
void remadeDevice(benchmark::State& state)
{
    FullScreenWindow screen;
    if (!screen.device)
        return state.SkipWithError("no device");
    for (auto _ : state)
    {
        screen.device->Release();
        screen.device = nullptr;
        if (!screen.makeDevice())
            return state.SkipWithError("the device was not made again");
    }
}
BENCHMARK(remadeDevice)->Unit(benchmark::kMillisecond);
} // namespace
