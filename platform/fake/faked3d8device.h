/*
 * A Direct3D 8 device without a graphics card, for code that draws through IDirect3DDevice8. The
 * overrides cover resource creation, scenes, state, drawing and reading the front buffer. The
 * private helper called() ties a log line to the method's scripted result, which lets a test make
 * a chosen call fail. The object itself holds just its log name and its reference count.
 */
#pragma once

// The fake device: it records what it is told in d3d8().device and logs every call.

#include "platform/d3d8.h"

#include <string>

namespace fake
{
class Device : public IDirect3DDevice8
{
public:
    Device();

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
    // The real Direct3D 8 method fills a surface; this one hands back the size and the colours
    // themselves, so callers need no surface.
    HRESULT GetFrontBuffer(UINT* pWidth, UINT* pHeight, std::vector<D3DCOLOR>* pPixels) override;

private:
    // Private, so that outside code can neither delete a device nor put it on the stack; its life
    // ends through Release().
    ~Device() override;

    // Logs "name.call" and answers the scripted result of the method.
    HRESULT called(const std::string& method, const std::string& arguments);

    std::string name;
    // Starts at one because the creator owns the first reference without asking for it.
    ULONG references = 1;
};
} // namespace fake
