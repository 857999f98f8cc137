#pragma once

// Scripted Direct3D 8 and D3DX 8 for tests: adapters, per-call results, device loss, and a log of
// every call with its arguments.
//
// Log lines read "object.Method(arguments)" with objects named by kind and number in order of
// creation (d3d1, device1, tex1, vb1, ib1, stack1; a null pointer is "null"), for example
//   device1.SetRenderState(22, 1)        device1.SetTransform(2, [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1])
//   device1.SetTexture(0, tex1)          device1.SetStreamSource(0, vb1, 24)
//   device1.SetVertexShader(0x142)       device1.Clear(0, null, 1, 0xff202040, 0, 0)
//   device1.CreateTexture(4, 4, 1, 0, 21, 1) -> tex1      tex1.Release() -> 0
// Creations end in "-> name" ("-> null" when the scripted result fails them), releases in "-> count".
// Direct3DCreate8 and D3DXCreateMatrixStack log without an object. GetTop is not logged. The fake
// draws nothing: GetFrontBuffer answers an empty picture.

#include "platform/d3d8.h"
#include "platform/d3d8caps.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace fake
{
struct D3D8Adapter
{
    D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    std::string description = "Fake display adapter";
    std::vector<D3DDISPLAYMODE> modes{{640, 480, 60, D3DFMT_X8R8G8B8},
                                      {800, 600, 60, D3DFMT_X8R8G8B8},
                                      {1024, 768, 60, D3DFMT_X8R8G8B8}};
    D3DCAPS8 halCaps = d3d8HalCaps();
    D3DCAPS8 refCaps{}; // no reference rasteriser
};

// What the last created device was told.
struct D3D8DeviceState
{
    std::map<DWORD, DWORD> renderStates;
    std::map<DWORD, DWORD> stageStates; // of stage 0
    std::map<DWORD, D3DMATRIX> transforms;
    std::optional<D3DMATERIAL8> material;
    IDirect3DBaseTexture8* texture = nullptr;
    IDirect3DVertexBuffer8* streamSource = nullptr;
    UINT stride = 0;
    DWORD vertexShader = 0;
    IDirect3DIndexBuffer8* indices = nullptr;
    UINT baseVertexIndex = 0;
    int sceneDepth = 0;   // BeginScene minus EndScene
    int presents = 0;     // successful presents
    bool lost = false;    // lost until released
};

struct D3D8Live
{
    int d3d = 0;
    int devices = 0;
    int textures = 0;
    int vertexBuffers = 0;
    int indexBuffers = 0;
    int matrixStacks = 0;
};

using DeviceTypeCheck = std::tuple<UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL>;

struct D3D8
{
    // Script.
    bool createReturnsNull = false; // Direct3DCreate8 answers null
    std::vector<D3D8Adapter> adapters{D3D8Adapter{}};
    std::map<DeviceTypeCheck, HRESULT> deviceTypeAnswers; // CheckDeviceType; unlisted: D3D_OK
    // The next answers of a method by name ("CreateDevice", "SetRenderState", "LockRect",
    // "TestCooperativeLevel", "D3DXCreateMatrixStack", "LoadIdentity", ...); D3D_OK once used up.
    // A scripted failure of a creation creates nothing.
    std::map<std::string, std::deque<HRESULT>> results;
    INT texturePitchPadding = 0;             // LockRect's Pitch is 4 x width plus this
    bool holdLoss = false;                   // the device is lost while this holds
    std::optional<ULONG> stackReleaseAnswer; // what a matrix stack's last Release answers

    // Record.
    std::vector<std::string> calls;
    std::vector<D3DPRESENT_PARAMETERS> presentations; // of every CreateDevice
    std::vector<HWND> focusWindows;                   // of every CreateDevice
    D3D8DeviceState device;
    D3D8Live live;
};

// The one scripted Direct3D; resetD3D8() puts it back to its defaults.
D3D8& d3d8();
void resetD3D8();

// The log name of an object ("tex1"), "null" for a null pointer.
std::string nameOf(const void* object);

// The bytes as they stood at the last unlock (a texture's rows at its lock pitch).
const std::vector<BYTE>& committedBytes(IDirect3DVertexBuffer8* buffer);
const std::vector<BYTE>& committedBytes(IDirect3DIndexBuffer8* buffer);
const std::vector<BYTE>& committedBytes(IDirect3DTexture8* texture);
// The committed texel (column, row) of a texture as 0xAARRGGBB.
D3DCOLOR committedTexel(IDirect3DTexture8* texture, UINT column, UINT row);
} // namespace fake
