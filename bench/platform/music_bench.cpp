// What a play of the game's track costs the thread that asks for it (the menu's MUSIC item, a
// device made again), and what each play leaves allocated. The output goes to the disk driver,
// into /dev/null. Run it in the data folder: cd build/run && ../bench/platform/music_bench

#include "platform/dmusic.h"
#include "platform/dxerr8.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <thread>

namespace
{
struct Music
{
    Music()
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        CoInitialize(nullptr);
        void* object = nullptr;
        CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8, &object);
        loader = static_cast<IDirectMusicLoader8*>(object);
        CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8, &object);
        performance = static_cast<IDirectMusicPerformance8*>(object);
        if (performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, DMUS_AUDIOF_ALL,
                                   nullptr) != S_OK)
            return;
        WCHAR name[] = L"gametrack.mid";
        if (loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, name, &object) == S_OK)
            track = static_cast<IDirectMusicSegment8*>(object);
        if (track)
            track->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
    }
    ~Music()
    {
        if (track)
            track->Release();
        performance->CloseDown();
        performance->Release();
        loader->Release();
        CoUninitialize();
    }

    IDirectMusicLoader8* loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;
    IDirectMusicSegment8* track = nullptr;
};

void playTheTrackAgain(benchmark::State& state)
{
    Music music;
    if (!music.track)
        return state.SkipWithError("gametrack.mid could not be loaded here");
    auto play = [&music] {
        music.performance->PlaySegmentEx(music.track, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr);
        music.performance->Stop(music.track, nullptr, 0, 0);
    };
    play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::size_t before = mallinfo2().uordblks;
    for (auto _ : state)
        play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the output takes the last request
    const double kept = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    state.counters["bytes kept a play"] = kept / static_cast<double>(state.iterations());
}
BENCHMARK(playTheTrackAgain)->Unit(benchmark::kMicrosecond);
} // namespace
