#pragma once

// The one way of the Direct3D 8 implementation to the platform: the Direct3D object, the device,
// the view-matrix stack, the current primitive type and the window.

#include "platform/d3d8.h"
#include "platform/d3dx8.h"

#include <cstdint>

bool isPowerOfTwo(std::uint32_t n);
// Both sides positive, equal and powers of two.
bool isValidTextureSize(std::uint32_t width, std::uint32_t height);

// The D3DX matrix stack whose top is the view matrix.
class PXTD3D8MatrixStack
{
public:
    PXTD3D8MatrixStack();
    PXTD3D8MatrixStack(const PXTD3D8MatrixStack&) = delete;
    PXTD3D8MatrixStack& operator=(const PXTD3D8MatrixStack&) = delete;
    virtual ~PXTD3D8MatrixStack() noexcept(false);

    // The new top is the old top multiplied on the right by the matrix.
    void push(const D3DMATRIX& matrix);
    void pop();
    HRESULT applyView(IDirect3DDevice8* device);

private:
    ID3DXMatrixStack* mStack = nullptr;
    std::int32_t mDepth = 0;
};

class PXTD3D8Context
{
public:
    explicit PXTD3D8Context(const HWND* windowHandle);
    PXTD3D8Context(const PXTD3D8Context&) = delete;
    PXTD3D8Context& operator=(const PXTD3D8Context&) = delete;
    ~PXTD3D8Context() noexcept(false);

    void openD3D();
    void closeD3D();
    void createDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviourFlags,
                      D3DPRESENT_PARAMETERS* pPresentationParameters);
    void closeDevice();

    UINT adapterCount();
    UINT adapterModeCount(UINT adapter);
    HRESULT adapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
    HRESULT enumAdapterModes(UINT adapter, UINT index, D3DDISPLAYMODE* pMode);
    HRESULT adapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* pIdentifier);
    HRESULT deviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* pCaps);
    HRESULT checkDeviceType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed);

    HRESULT createTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** ppTexture);
    HRESULT createVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** ppVertexBuffer);
    HRESULT createIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** ppIndexBuffer);
    HRESULT beginScene();
    HRESULT endScene();
    HRESULT clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    HRESULT present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const RGNDATA* dirtyRegion);
    HRESULT testCooperativeLevel();

    HRESULT setRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT setTexture(DWORD stage, IDirect3DBaseTexture8* texture);
    HRESULT setTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT setMaterial(const D3DMATERIAL8* material);
    HRESULT setStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* vertexBuffer, UINT stride);
    HRESULT setIndices(IDirect3DIndexBuffer8* indexBuffer, UINT baseVertexIndex);
    HRESULT setVertexShader(DWORD handle);

    void setPrimitiveType(D3DPRIMITIVETYPE type);
    // The primitives of the current type that count vertices (or indices) make.
    INT primitiveCount(INT count) const;
    // A primitive count of 0 or less draws nothing and is not sent.
    HRESULT drawPrimitive(UINT startVertex, INT primitiveCount);
    HRESULT drawIndexedPrimitive(UINT minIndex, UINT vertexCount, UINT startIndex, INT primitiveCount);
    void pushMatrix(const D3DMATRIX& matrix);
    void popMatrix();

    HWND windowHandle() const;

    bool d3DIsOpen() const;
    bool d3DDeviceIsOpen() const;
    bool invariant() const;

    // The open device, null while none is; for screenshots (GetFrontBuffer).
    IDirect3DDevice8* d3DDevice() const;

private:
    IDirect3D8* mD3D = nullptr;
    IDirect3DDevice8* mDevice = nullptr;
    PXTD3D8MatrixStack mMatrixStack;
    D3DPRIMITIVETYPE mPrimitiveType = static_cast<D3DPRIMITIVETYPE>(0); // unset until a type is switched on
    HWND mWindowHandle = nullptr;
};
