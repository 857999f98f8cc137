// What a full-screen window costs to keep on the display's current bounds: a look at the server, the
// answer of the last look (as every frame asks it), and a device released and made again on a window
// that stays full screen. Run it on a display (scripts/with-display build/bench/platform/displaybounds_bench).

#include "platform/d3d8.h"
#include "platform/sdl/displaybounds.h"
#include "platform/win32.h"
#include "tests/platform/fullscreenparameters.h"

#include <benchmark/benchmark.h>

namespace
{
// A shown window with a full-screen device on it, as the game has.
class FullScreenWindow
{
public:
    FullScreenWindow()
    {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "BOUNDSBENCH";
        RegisterClassExA(&windowClass);
        window = CreateWindowExA(0, "BOUNDSBENCH", "Murkwell", WS_POPUP | WS_CAPTION, 0, 0, 320, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!window)
            return;
        ShowWindow(window, SW_SHOWNORMAL);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        if (d3d)
            makeDevice();
    }

    ~FullScreenWindow()
    {
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
        if (window)
            DestroyWindow(window);
    }

    bool makeDevice()
    {
        D3DPRESENT_PARAMETERS pp = testsupport::fullScreenParameters(window, D3DPRESENT_INTERVAL_DEFAULT);
        return d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, &device) == D3D_OK;
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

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
