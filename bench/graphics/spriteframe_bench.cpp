/*
 * Draws frames of 500 sprites through the graphics library on a fake Direct3D that logs its calls
 * as strings, and sorts each frame's log by kind of call. The library has to be opened on a device
 * before the texture, space, sprite type and transforms are made, and they are destroyed before it
 * is closed.
 */
#include "graphics/pxtboot.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttransform.h"
#include "platform/fake/faked3d8.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// One frame of 500 sprites of one sprite type, each moved by its own translation, on the scripted
// Direct3D; the counters are the platform calls of one frame.
void spriteFrame(benchmark::State& state)
{
    fake::resetD3D8();
    HWND window = reinterpret_cast<HWND>(0x1234);
    PXTLibrary* library = openPXT(1, &window);
    PXTDevice* device = nullptr;
    // The search goes on after a match, so the last 800-wide full-screen device is the one opened.
    for (std::int32_t i = 0; i < library->deviceCount(); ++i)
        if (library->device(i)->width() == 800 && library->device(i)->screenMode() == PXTDevice::FULL_SCREEN)
            device = library->device(i);
    library->open(device);
    PXTImage image;
    image.resize(256, 256);
    PXTTexture* texture = library->createTexture(image);
    PXTSpace* space = library->createSpace(-800, 800, -600, 600);
    PXTSpriteType* spriteType =
        createSpriteType(library, library->blender(PXTBlender::ALPHA_BLENDING), texture, 4, 4, 32, 32, 0.5f, 0.5f);
    std::vector<PXTTransform*> places;
    // A grid of 50 columns and 10 rows, with all origins inside the space: sprite 73 is in column
    // 23, row 1, at x = 690 - 750 = -60 and y = 100 - 500 = -400.
    for (int i = 0; i < 500; ++i)
        places.push_back(createTranslation(library, PXTVector(static_cast<float>(i % 50 * 30 - 750),
                                                              static_cast<float>(i / 50 * 100 - 500))));
    std::vector<std::string>& calls = fake::d3d8().calls;
    std::size_t callCount = 0, draws = 0, views = 0, stack = 0, states = 0;
    for (auto _ : state)
    {
        calls.clear();
        library->beginFrame(space);
        for (int i = 0; i < 500; ++i)
        {
            library->pushTransform(places[i]);
            spriteType->draw(i % 4, i / 4 % 4);
            library->popTransform();
        }
        library->endFrame();
        callCount = calls.size();
        // Reset for each frame, so the reported counters describe the last frame and not a sum
        // over iterations.
        draws = views = stack = states = 0;
        for (const std::string& call : calls)
        {
            // The order of the tests matters: a view transform also contains ".Set", so it must be
            // caught before the state test. A call that matches no test still counts in callCount.
            if (call.find(".DrawPrimitive(") != std::string::npos)
                ++draws;
            else if (call.find(".SetTransform(2,") != std::string::npos)
                ++views;
            else if (call.rfind("stack", 0) == 0)
                ++stack; // the matrix stack's Push, MultMatrix and Pop
            else if (call.find(".Set") != std::string::npos)
                ++states;
        }
        benchmark::DoNotOptimize(callCount);
    }
    state.counters["calls/frame"] = static_cast<double>(callCount);
    state.counters["draws/frame"] = static_cast<double>(draws);
    state.counters["views/frame"] = static_cast<double>(views);
    state.counters["stackCalls/frame"] = static_cast<double>(stack);
    state.counters["stateChanges/frame"] = static_cast<double>(states);
    state.SetItemsProcessed(state.iterations() * 500);
    for (PXTTransform* place : places)
        library->destroy(place);
    delete spriteType;
    library->destroy(space);
    library->destroy(texture);
    library->close();
    closePXT(library);
}
} // namespace

BENCHMARK(spriteFrame);
