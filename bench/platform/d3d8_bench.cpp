// The OpenGL device on the display: how presents are paced, and what a frame of many small draws costs.
// Run it on a display (scripts/with-display build/bench/platform/d3d8_bench).

#include "bench/platform/fullscreenwindow.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// The field order and the size of 24 bytes must agree with the format code 0x142 given to the
// vertex buffer and the shader, and with the stride given to SetStreamSource.
struct TexturedVertex
{
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

void presentPacing(benchmark::State& state)
{
    FullScreenWindow screen(D3DPRESENT_INTERVAL_ONE);
    if (!screen.device)
        return state.SkipWithError("no device");
    // One present outside the timing, so that the measured run begins just after a present and not
    // at an arbitrary point in the refresh period.
    screen.device->Present(nullptr, nullptr, nullptr, nullptr);
    for (auto _ : state)
        for (int frame = 0; frame < 120; ++frame)
            screen.device->Present(nullptr, nullptr, nullptr, nullptr);
    state.SetLabel("120 presents of an interval-one device");
}
// Wall time is needed because waiting for a refresh uses little processor time. An iteration is
// 120 presents, so at 60 Hz it should take about two seconds.
BENCHMARK(presentPacing)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void thousandTexturedQuads(benchmark::State& state)
{
    FullScreenWindow screen(D3DPRESENT_INTERVAL_DEFAULT);
    IDirect3DDevice8* device = screen.device;
    if (!device)
        return state.SkipWithError("no device");

    IDirect3DTexture8* texture = nullptr;
    device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    // Rows are found through Pitch, which may exceed the 128 bytes of pixels in a row. Each row
    // gets one byte value, from 0x80 in row 0 to 0x9F in row 31, alpha included.
    for (int row = 0; row < 32; ++row)
        std::memset(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch, 0x80 + row, 4 * 32);
    texture->UnlockRect(0);

    // 1000 quads of 32 x 32 pixels over the whole back buffer, 4 vertices each.
    std::vector<TexturedVertex> vertices;
    for (int quad = 0; quad < 1000; ++quad)
    {
        // Fills 25 columns and 19 rows, then starts over: quad 30 lies at (160, 32), and quad 475
        // is back at (0, 0), over the first.
        const float x = static_cast<float>(quad % 25 * 32), y = static_cast<float>(quad / 25 % 19 * 32);
        // The corners zigzag as a triangle strip requires, so four vertices make two triangles
        // with a shared diagonal.
        for (auto [dx, dy] : {std::pair{0, 0}, {32, 0}, {0, 32}, {32, 32}})
            vertices.push_back({x + dx, y + dy, 0, 0xC0FFFFFF, dx / 32.0f, dy / 32.0f});
    }
    IDirect3DVertexBuffer8* buffer = nullptr;
    const UINT length = static_cast<UINT>(vertices.size() * sizeof(TexturedVertex));
    device->CreateVertexBuffer(length, D3DUSAGE_WRITEONLY, 0x142, D3DPOOL_MANAGED, &buffer);
    BYTE* data = nullptr;
    buffer->Lock(0, length, &data, D3DLOCK_DISCARD);
    std::memcpy(data, vertices.data(), length);
    buffer->Unlock();

    D3DMATRIX projection, view;
    D3DXMatrixOrthoOffCenterLH(&projection, 0, 800, 0, 600, -1, 1);
    D3DXMatrixTranslation(&view, 0, 0, 0);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetStreamSource(0, buffer, sizeof(TexturedVertex));
    device->SetVertexShader(0x142);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    for (auto _ : state)
    {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202040, 0.0f, 0);
        for (UINT quad = 0; quad < 1000; ++quad)
        {
            device->SetTransform(D3DTS_VIEW, &view); // as the graphics library does before every draw
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4 * quad, 2);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    state.SetLabel("a frame: clear, 1000 draws of one vertex buffer, present");
    // Released before the destructor of screen releases the device that created them.
    buffer->Release();
    texture->Release();
}
BENCHMARK(thousandTexturedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
