/*
 * Creates a matrix stack for the caller, reporting a failed allocation as E_OUTOFMEMORY instead of
 * throwing.
 */
#include "platform/d3dx8.h"

#include "platform/d3dx8stack.h"

#include <new>

HRESULT D3DXCreateMatrixStack(DWORD, ID3DXMatrixStack** ppStack)
{
    if (ppStack == nullptr)
        return D3DERR_INVALIDCALL;
    *ppStack = new (std::nothrow) d3dx::MatrixStack;
    return *ppStack ? D3D_OK : E_OUTOFMEMORY;
}
