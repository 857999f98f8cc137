#pragma once

// A device on an OpenGL context of the window: it draws into an offscreen back buffer of its own size;
// Present shows it on the window, scaled to fit with black bars, and keeps it as the front buffer while
// the next frame draws into the other buffer (the contents of a new back buffer are undefined).

#include "platform/d3d8.h"
#include "platform/sdl/d3d8gl.h"
#include "platform/sdl/d3d8loss.h"

#include <SDL.h>

#include <cstdint>
#include <set>

class Resource;
class Texture;
class VertexBuffer;
class IndexBuffer;

class Device final : public IDirect3DDevice8
{
public:
    // A new device on the window, or the failure; fullScreen covers the adapter's display. Its presents
    // come no faster than presentRate a second (0: at once); width 0 takes the window's client area.
    static HRESULT create(HWND window, UINT adapter, bool fullScreen, UINT width, UINT height,
                          D3DFORMAT format, UINT presentRate, Device** device);

    // The largest texture side of the driver; 0 until a device has asked it.
    static UINT driverMaxTextureSize();

    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture8** ppTexture) override;
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer8** ppVertexBuffer) override;
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer8** ppIndexBuffer) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT SetMaterial(const D3DMATERIAL8* pMaterial) override;
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override;
    HRESULT SetVertexShader(DWORD Handle) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, INT PrimitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices, UINT StartIndex,
                                 INT PrimitiveCount) override;
    HRESULT GetFrontBuffer(UINT* pWidth, UINT* pHeight, std::vector<D3DCOLOR>* pPixels) override;

    void makeCurrent();
    void adopt(Resource* resource);
    void forget(Resource* resource);
    void restoreTexture(); // binds the set texture again after an upload
    void holdLoss(bool hold);

private:
    Device(HWND window, SDL_GLContext context, bool fullScreen, UINT width, UINT height, D3DFORMAT format,
           UINT presentRate);
    ~Device() override;

    SDL_Window* sdlWindow() const; // null once the window is gone
    bool setUp();
    HRESULT look(); // the cooperative level now
    void showBackBuffer(); // onto the window's back buffer
    void clearBars(GLint screenWidth, GLint screenHeight, GLint left, GLint bottom, GLint shownWidth,
                   GLint shownHeight); // the window's area around the shown picture
    void pace(); // waits for the present's turn
    bool prepareDraw(UINT baseVertex, std::size_t vertexEnd); // points the arrays at the stream
    void applyTexture();

    const HWND window;
    const SDL_GLContext context;
    GLFunctions gl;
    const bool fullScreen;
    const UINT width;
    const UINT height;
    const D3DFORMAT format;
    const std::int64_t period; // of the presentation interval, in counter units; 0 presents at once
    std::int64_t nextPresent = 0; // counter reading of the next present's turn; 0 before the first

    GLuint framebuffers[2] = {};  // the back buffer and the last presented picture, in turns
    GLuint renderbuffers[2] = {}; // their colours
    int back = 0;                 // which of the two is the back buffer

    DeviceLoss loss;
    bool lossHeld = false;
    int sceneDepth = 0;

    Texture* texture = nullptr;
    DWORD colorOp = D3DTOP_MODULATE;
    VertexBuffer* stream = nullptr;
    UINT stride = 0;
    DWORD fvf = 0;
    IndexBuffer* indices = nullptr;
    UINT baseVertexIndex = 0;
    GLenum sourceBlend = GL_ONE;
    GLenum destinationBlend = GL_ZERO;

    std::set<Resource*> resources;
    ULONG references = 1;
};
